# Run by `cmake --install` (and by CPack's staging): the desktop entry names the program and its
# working folder where this install puts them, which only the install knows (--prefix). It is
# written straight into the prefix, so the install writes nothing into the build.
set(prefix ${CMAKE_INSTALL_PREFIX})
set(BINDIR ${prefix}/@CMAKE_INSTALL_BINDIR@)
set(DATADIR ${prefix}/@CMAKE_INSTALL_DATADIR@)
set(entry $ENV{DESTDIR}${prefix}/@CMAKE_INSTALL_DATADIR@/applications/quorvale.desktop)
message(STATUS "Installing: ${entry}")
configure_file(@CMAKE_CURRENT_SOURCE_DIR@/quorvale.desktop.in ${entry} @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${entry})
