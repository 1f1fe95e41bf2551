# The Debian package, made by CPack from the install rules (scripts/package linux):
# quorvale_<version>_amd64.deb. Its dependencies are read from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Quorvale authors")
set(CPACK_PACKAGE_CONTACT "the Quorvale authors <quorvale@invalid.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arnold's cat map at work on a picture")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvale shows a picture in a window and folds it every three seconds\n"
    "by one exact step of Arnold's cat map. The picture turns to noise,\n"
    "shows four small copies of itself at step 48 and comes back pixel for\n"
    "pixel at step 96. quorvale-frames writes one whole period as pictures\n"
    "and animations.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install rules see the package's own prefix, so the desktop entry names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not games: Debian keeps that section for programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvale.invalid.example/")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
