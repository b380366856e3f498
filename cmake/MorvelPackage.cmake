# The Debian package: what `cmake --install` lays out, under /usr. Made by `cpack -G DEB` in a
# build folder: `cpack --preset release` after the "release" preset's build.
set(CPACK_PACKAGE_NAME morvel)
# All four parts: CPack would otherwise drop the last.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KAVRO Crash Test Data Group")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Crash and safety test data entry with automatic validations")
# In lines of Debian's width, which CPack keeps as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Morvel is a desktop program in which crash-test engineers enter, check and"
  "exchange the descriptive data of vehicle, biomechanics, component,"
  "crash-avoidance and SWG tests. It looks codes up in a code-table database"
  "(ncodes.mdb, an Access file or an SQLite file of the same tables); its menu"
  "entry starts it in ~/Morvel with the sample code tables.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KAVRO Crash Test Data Group")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link are found by dpkg-shlibdeps, which names the packages that hold
# them. The SVG support that draws the window icon is a plug-in Qt loads when it runs, which no
# linker sees: it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
include(CPack)
