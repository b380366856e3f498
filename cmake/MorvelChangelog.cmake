# The package's changelog, changelog.Debian. res/package/changelog.in holds the entries of the
# revisions made of these sources, newest first, with fixed dates: a package of one of them has
# those entries as they are. A rebuild given another revision (MORVEL_DEB_REVISION) gets an entry
# of its own on top, dated at SOURCE_DATE_EPOCH as Debian's reproducible builds date what they
# make, or else when it is first made. The build folder keeps a record of the rebuilds' versions
# and dates, one "VERSION SECONDS" a line in the order made, so that a rebuild keeps the entries
# of those made before it and making one again keeps its date.
#
# Configuring includes this file; the package test runs it as a script:
#   cmake -DSOURCE=changelog.in -DRECORD=FILE -DOUTPUT=FILE -DVERSION=5.17.11.9 -DREVISION=2
#         -DMAINTAINER="Name <address>" -P MorvelChangelog.cmake

function(morvel_changelog_date out seconds)
  # TIMESTAMP formats only the present or SOURCE_DATE_EPOCH.
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  if(saved STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
  else()
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  endif()
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

function(morvel_changelog source record output version revision maintainer)
  file(READ ${source} made)
  set(current "${version}-${revision}")
  set(entries "")
  string(FIND "\n${made}" "\nmorvel (${current}) " at)
  if(at GREATER -1)
    # A revision made of these sources: its entry and those before it.
    string(SUBSTRING "${made}" ${at} -1 made)
  else()
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH \"${epoch}\" is no count of seconds since 1970")
    endif()
    set(rebuilds "")
    if(EXISTS ${record})
      file(STRINGS ${record} rebuilds)
    endif()
    # The record keeps every rebuild, also those made after this one (a lower revision given
    # again); the entries are those made before it.
    set(before "")
    set(kept "")
    set(found FALSE)
    foreach(line IN LISTS rebuilds)
      if(NOT line MATCHES "^([^ ]+) ([0-9]+)$")
        message(FATAL_ERROR "${record} is damaged at \"${line}\": remove it to start the record again")
      endif()
      if(CMAKE_MATCH_1 STREQUAL current)
        set(found TRUE)
        if(epoch STREQUAL "")
          set(epoch ${CMAKE_MATCH_2})
        endif()
        set(line "${current} ${epoch}")
      elseif(NOT found)
        list(APPEND before ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      endif()
      string(APPEND kept "${line}\n")
    endforeach()
    if(epoch STREQUAL "")
      string(TIMESTAMP epoch "%s" UTC)
    endif()
    if(NOT found)
      string(APPEND kept "${current} ${epoch}\n")
    endif()
    list(APPEND before ${current} ${epoch})
    file(WRITE ${record} "${kept}")
    # Newest first; a rebuild whose version the sources have come to hold is theirs.
    while(before)
      list(POP_BACK before seconds entry)
      string(FIND "\n${made}" "\nmorvel (${entry}) " held)
      if(held GREATER -1)
        continue()
      endif()
      string(REGEX REPLACE "-[^-]*$" "" upstream "${entry}")
      string(REGEX REPLACE "^.*-" "" rev "${entry}")
      morvel_changelog_date(date ${seconds})
      string(APPEND entries "morvel (${entry}) unstable; urgency=medium\n\n"
        "  * Morvel ${upstream} built again, as package revision ${rev}.\n\n"
        " -- @MORVEL_DEB_MAINTAINER@  ${date}\n\n")
    endwhile()
  endif()
  set(MORVEL_DEB_MAINTAINER "${maintainer}")
  # Written only where it changed, so that the compressed copy is made again only then.
  file(CONFIGURE OUTPUT ${output} CONTENT "${entries}${made}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  morvel_changelog("${SOURCE}" "${RECORD}" "${OUTPUT}" "${VERSION}" "${REVISION}" "${MAINTAINER}")
endif()
