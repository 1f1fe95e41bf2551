# Draws the picture afresh and requires it to equal the committed one byte for byte.
# On a mismatch the fresh picture is left behind, so both can be looked at.
execute_process(COMMAND ${MAKE_CAT} ${GENERATED} RESULT_VARIABLE drew)
if(NOT drew EQUAL 0)
  message(FATAL_ERROR "make_cat failed (${drew}) writing ${GENERATED}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED} ${COMMITTED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${GENERATED} differs from ${COMMITTED}; rerun make_cat and commit its output")
endif()
