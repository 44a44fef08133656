# The Debian package: `cpack -G DEB` in a build folder makes
# zelvant_<version>_amd64.deb. The programs go to /usr/bin, the templates and
# database scripts to /usr/share/zelvant, where the installed program finds
# them (src/core/app_globals.cpp); what it writes goes to the user's folders.
include(GNUInstallDirs)
# Installing builds only what it installs, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS zelvant zelvant-exchange zelvant-print zelvant-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY frx/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvant/frx)
install(DIRECTORY db/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvant/db USE_SOURCE_PERMISSIONS)
install(FILES packaging/zelvant.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/zelvant.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Records of a metal-waste yard: purchases, sales, vehicles, WEEE, cash book")
set(CPACK_PACKAGE_CONTACT "Zelvant <zelvant@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries it links come from dpkg-shlibdeps; these it runs or loads by name:
# the embedded engine, isql-fb for creating databases, the screen plugin,
# the Bulgarian Qt texts and the fonts of the printed documents.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, firebird3.0-utils, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")
include(CPack)
