# The program's own sources, the same for Linux and Windows.
set(QUORVALE_PROGRAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/map/renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gfx/globals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gfx/device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gfx/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/win_main.cpp)

# The program library: its sources see their own headers (as "app/...", "map/...", "gfx/...")
# and the platform headers, and nothing else of the checkout. The headers are linked into a
# folder of their own in the build tree, because the checkout root would show the platform's
# insides too. platform_headers gives the include path, platform_libraries only what is linked.
function(quorvale_program_library kind platform_headers platform_libraries)
  set(include_dir ${CMAKE_BINARY_DIR}/program_include)
  file(REMOVE_RECURSE ${include_dir})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}
       ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/app/*.h ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/map/*.h
       ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/gfx/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(folder ${include_dir}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    # A copy where links cannot be made; a changed header then configures again, which copies it.
    file(CREATE_LINK ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${header} ${include_dir}/${header}
         SYMBOLIC COPY_ON_ERROR)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${header})
  endforeach()

  add_library(quorvale_program ${kind} ${QUORVALE_PROGRAM_SOURCES})
  target_include_directories(quorvale_program PUBLIC ${include_dir})
  target_link_libraries(quorvale_program PUBLIC ${platform_headers}
                        $<LINK_ONLY:${platform_libraries}>)
endfunction()
