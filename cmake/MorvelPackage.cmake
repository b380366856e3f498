# The Debian package: what `cmake --install` lays out, under /usr. Made by `cpack -G DEB` in a
# build folder: `cpack --preset release` after the "release" preset's build.
set(CPACK_PACKAGE_NAME morvel)
# All four parts: CPack would otherwise drop the last. The Debian revision after them counts the
# packages made of one version: that of the newest entry of res/package/changelog.in, raised there
# whenever what the package holds changes; a rebuild given a higher one is an upgrade to apt.
include(${CMAKE_CURRENT_LIST_DIR}/MorvelChangelog.cmake)
# A build folder configured while the default was 1 holds that in its cache: it is no choice.
get_property(doc CACHE MORVEL_DEB_REVISION PROPERTY HELPSTRING)
if(MORVEL_DEB_REVISION STREQUAL "1" AND doc MATCHES "^The Debian revision of the package, 1 for the first")
  unset(MORVEL_DEB_REVISION CACHE)
endif()
set(MORVEL_DEB_REVISION "$ENV{MORVEL_DEB_REVISION}" CACHE STRING
  "The Debian revision of the package, empty for that of res/package/changelog.in's newest entry (environment MORVEL_DEB_REVISION)")
morvel_changelog_revision(morvel_deb_revision ${PROJECT_SOURCE_DIR}/res/package/changelog.in
  ${PROJECT_VERSION} "${MORVEL_DEB_REVISION}")
set(MORVEL_DEB_MAINTAINER "KAVRO Crash Test Data Group <morvel@kavro.example>" CACHE STRING
  "The package's Maintainer, a name and an address in <>")
set(MORVEL_DEB_VERSION ${PROJECT_VERSION}-${morvel_deb_revision})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${morvel_deb_revision})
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
# The modes Debian asks for, whatever the umask cpack runs under (MorvelPackageModes.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/MorvelPackageModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/MorvelPackageModes.cmake)
set(CPACK_MORVEL_AR "${CMAKE_AR}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVEL_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the programs link are found by dpkg-shlibdeps, which names the packages that hold
# them. The SVG support that draws the window icon is a plug-in Qt loads when it runs, which no
# linker sees, and the screens are laid out for the font "DejaVu Sans", which fontconfig would
# replace by any other: both are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-dejavu-core")
# The package's changelog (MorvelChangelog.cmake), made when the build is configured.
morvel_changelog(${PROJECT_SOURCE_DIR}/res/package/changelog.in ${PROJECT_BINARY_DIR}/changelog.rebuilds
  ${PROJECT_BINARY_DIR}/changelog.Debian ${PROJECT_VERSION} ${morvel_deb_revision} "${MORVEL_DEB_MAINTAINER}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/package/changelog.in)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  COMMAND gzip -n -9 -f -k ${PROJECT_BINARY_DIR}/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian
  VERBATIM)
add_custom_target(morvel_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION share/doc/morvel)
include(CPack)
