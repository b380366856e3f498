# Run by cpack, before it makes the package (CPACK_PRE_BUILD_SCRIPTS) and after
# (CPACK_POST_BUILD_SCRIPTS), so that the package's modes are the ones Debian asks for whatever the
# umask of whoever runs cpack: a package built under umask 077 would otherwise close
# /usr/share/applications, and every folder it shares with other packages, to all but root.
#
# Before: the folders install() makes by itself take their mode from the umask (CMake makes them
# with the mode it is asked for, masked by the umask). Every folder of the tree cpack installed to
# make the package of is the package's own: each gets 0755. The files' modes install() sets
# itself, whatever the umask.
#
# After: the parts of the .deb, an ar archive, carry the modes of the files cpack made them of.
# Written again in ar's deterministic form, they are 0644, owned by root, as dpkg-deb makes them.
set(open OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(NOT DEFINED CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      file(CHMOD "${folder}" PERMISSIONS ${open})
    endif()
  endforeach()
  return()
endif()
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(parts "${CPACK_TOPLEVEL_DIRECTORY}/deb-parts")
  file(REMOVE_RECURSE "${parts}")
  file(MAKE_DIRECTORY "${parts}")
  execute_process(COMMAND "${CPACK_MORVEL_AR}" t "${deb}" OUTPUT_VARIABLE names RESULT_VARIABLE listed)
  execute_process(COMMAND "${CPACK_MORVEL_AR}" x "${deb}" WORKING_DIRECTORY "${parts}" RESULT_VARIABLE taken)
  string(STRIP "${names}" names)
  string(REPLACE "\n" ";" names "${names}")
  if(listed EQUAL 0 AND taken EQUAL 0)
    file(REMOVE "${deb}")
    # In the order they had: debian-binary first, as dpkg asks.
    execute_process(COMMAND "${CPACK_MORVEL_AR}" qcD "${deb}" ${names} WORKING_DIRECTORY "${parts}"
      RESULT_VARIABLE made)
  endif()
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "${CPACK_MORVEL_AR} could not write the parts of ${deb} again (${listed} ${taken} ${made})")
  endif()
  file(REMOVE_RECURSE "${parts}")
endforeach()
