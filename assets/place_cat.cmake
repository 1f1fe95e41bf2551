# Puts the project's cat beside the built program, where scripts/run runs it, but never over a
# cat.bmp of the user's own: only a missing one, or the one an earlier build put there (the same
# bytes as the picture, or as the record of what it last put there), is written. A link is always
# the user's: writing through it would change the file it names.
#   cmake -DSOURCE=assets/cat.bmp -DDESTINATION=bin/cat.bmp -DRECORD=placed-cat.bmp -P place_cat.cmake
function(same_bytes a b result)
  set(${result} FALSE PARENT_SCOPE)
  if(EXISTS ${a} AND EXISTS ${b} AND NOT IS_DIRECTORY ${a} AND NOT IS_DIRECTORY ${b})
    file(SHA256 ${a} hash_a)
    file(SHA256 ${b} hash_b)
    if(hash_a STREQUAL hash_b)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

if(IS_SYMLINK ${DESTINATION})
  set(ours FALSE)
elseif(NOT EXISTS ${DESTINATION})
  set(ours TRUE)
else()
  same_bytes(${DESTINATION} ${SOURCE} ours)
  if(NOT ours)
    same_bytes(${DESTINATION} ${RECORD} ours)
  endif()
endif()

if(NOT ours)
  message(STATUS "Keeping ${DESTINATION}: it is not the build's copy of the cat, so it is yours")
  return()
endif()
get_filename_component(folder ${DESTINATION} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE} ${DESTINATION} ONLY_IF_DIFFERENT)
file(COPY_FILE ${SOURCE} ${RECORD} ONLY_IF_DIFFERENT)
