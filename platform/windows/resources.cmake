# The .exe's resources: the manifest, the version (the project's one number) and the icon, which
# a host-built tool draws from the cat. Linked into every build of the program as objects.
enable_language(RC)

include(ExternalProject)
set(QUORVALE_MAKE_ICON ${CMAKE_CURRENT_BINARY_DIR}/icon/make_icon${CMAKE_HOST_EXECUTABLE_SUFFIX})
ExternalProject_Add(make_icon
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/icon
  BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/icon
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  BUILD_BYPRODUCTS ${QUORVALE_MAKE_ICON}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)  # its own build notices a changed source

set(QUORVALE_ICON ${CMAKE_CURRENT_BINARY_DIR}/quorvale.ico CACHE INTERNAL "the .exe's icon")
set(QUORVALE_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/quorvale.manifest)
add_custom_command(OUTPUT ${QUORVALE_ICON}
  COMMAND ${QUORVALE_MAKE_ICON} ${PROJECT_SOURCE_DIR}/assets/cat.bmp ${QUORVALE_ICON}
  DEPENDS make_icon ${QUORVALE_MAKE_ICON} ${PROJECT_SOURCE_DIR}/assets/cat.bmp
  COMMENT "Drawing the icon from the cat")

configure_file(quorvale.rc.in ${CMAKE_CURRENT_BINARY_DIR}/quorvale.rc @ONLY)
add_library(quorvale_resources OBJECT ${CMAKE_CURRENT_BINARY_DIR}/quorvale.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/quorvale.rc PROPERTIES
                            OBJECT_DEPENDS "${QUORVALE_ICON};${QUORVALE_MANIFEST}")
