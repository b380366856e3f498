# Debian builds its packages with the compile and link flags dpkg-buildflags gives: the stack
# protector, fortified C library calls, format checks and a read-only relocation table bound at
# start. Wherever dpkg-buildflags is found, every build of the programs takes them, so the tests
# run on what the package ships. The build type keeps choosing the optimisation and debug
# information, and the paths in the binaries stay the build's own. The sanitizer and fuzz builds
# are instruments of their own and take none of it; _FORTIFY_SOURCE needs an optimising build.
option(MORVEL_HARDENING "Compile and link with the flags of dpkg-buildflags, where it exists" ON)
if(NOT MORVEL_HARDENING OR MORVEL_SANITIZE OR MORVEL_FUZZ)
  return()
endif()
find_program(MORVEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT MORVEL_DPKG_BUILDFLAGS)
  return()
endif()
# Immediate binding is not among Debian 12's defaults; Debian's own packages ask for it this way.
if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
endif()
string(TOUPPER "${CMAKE_BUILD_TYPE}" morvel_build_type)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${MORVEL_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g[0-9]*|-O[0-9sgz]?|-ffile-prefix-map=.*)$")
  if(morvel_build_type STREQUAL "" OR morvel_build_type STREQUAL "DEBUG")
    list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
  endif()
  list(JOIN flags " " flags)
  set(MORVEL_HARDENING_${kind} "${flags}")
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${MORVEL_HARDENING_CPPFLAGS} ${MORVEL_HARDENING_CXXFLAGS}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${MORVEL_HARDENING_LDFLAGS}")
endforeach()
message(STATUS "Hardened with dpkg-buildflags: ${MORVEL_HARDENING_CPPFLAGS} ${MORVEL_HARDENING_CXXFLAGS} ${MORVEL_HARDENING_LDFLAGS}")
