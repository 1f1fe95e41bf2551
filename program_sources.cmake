# The program's own sources, the same for Linux and Windows.
set(QUORVALE_PROGRAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/map/renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gfx/globals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gfx/device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gfx/resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/win_main.cpp)
