# The download: build/windows/quorvale-<version>-windows-x86_64.zip, with quorvale.exe, cat.bmp,
# a README for Windows users and the licence. The texts get Windows line ends on the way.
set(QUORVALE_ZIP ${CMAKE_BINARY_DIR}/quorvale-${PROJECT_VERSION}-windows-x86_64.zip
    CACHE INTERNAL "the download")
set(staging ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_file(README.txt ${staging}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${staging}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${QUORVALE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorvale> ${staging}/quorvale.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/cat.bmp ${staging}/cat.bmp
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QUORVALE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${QUORVALE_ZIP} --format=zip
          quorvale.exe cat.bmp README.txt LICENSE.txt
  WORKING_DIRECTORY ${staging}
  DEPENDS quorvale $<TARGET_FILE:quorvale> ${PROJECT_SOURCE_DIR}/assets/cat.bmp
          ${staging}/README.txt ${staging}/LICENSE.txt
  COMMENT "Packing ${QUORVALE_ZIP}")
add_custom_target(quorvale_zip ALL DEPENDS ${QUORVALE_ZIP})
