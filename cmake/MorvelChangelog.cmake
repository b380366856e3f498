# The package's changelog, changelog.Debian. res/package/changelog.in holds the entries of the
# revisions made of these sources, newest first, with fixed dates: the newest is the revision a
# package of them carries unless another is given, and none below it is taken, since a package of
# these sources differs from one an earlier revision named. A rebuild given a higher revision
# (MORVEL_DEB_REVISION) gets an entry of its own on top, dated at SOURCE_DATE_EPOCH as Debian's
# reproducible builds date what they make, or else when it is first made. The build folder keeps a
# record of the rebuilds' versions and dates, one "VERSION SECONDS" a line in the order made, so
# that a rebuild keeps the entries of those made before it and making one again keeps its date. An
# entry dated no later than the one under it is refused: Debian takes it for no new entry.
#
# Configuring includes this file; the package test runs it as a script, REVISION empty for the
# sources' own:
#   cmake -DSOURCE=changelog.in -DRECORD=FILE -DOUTPUT=FILE -DVERSION=5.17.11.9 -DREVISION=3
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

# The seconds since 1970 of an entry's date as the changelog writes it ("Sat, 12 Dec 2026 13:23:12
# +0000"), which CMake cannot read by itself: days counted from the civil date.
function(morvel_changelog_seconds out date)
  if(NOT date MATCHES "^[A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "The changelog entry's date \"${date}\" is not of the form \"Sat, 12 Dec 2026 13:23:12 +0000\"")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "The changelog entry's date \"${date}\" names no month")
  endif()
  # A year that begins in March puts the leap day last.
  if(month LESS 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 10")
  else()
    math(EXPR month "${month} - 2")
  endif()
  math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400 + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468")
  # The zone's offset is what the clock there is ahead of UTC.
  math(EXPR seconds "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - (${CMAKE_MATCH_7}1) * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# The revision a package of these sources carries: REVISION, or where that is empty the newest of
# SOURCE. A lower one is refused.
function(morvel_changelog_revision out source version revision)
  file(STRINGS ${source} newest LIMIT_COUNT 1)
  string(REPLACE "." "\\." pattern "${version}")
  if(NOT newest MATCHES "^morvel \\(${pattern}-([^)]+)\\) ")
    message(FATAL_ERROR "${source} begins with no entry of a revision of Morvel ${version}: ${newest}")
  endif()
  set(sources ${CMAKE_MATCH_1})
  if(revision STREQUAL "")
    set(revision ${sources})
  elseif(NOT revision MATCHES "^[0-9][0-9A-Za-z.+~]*$")
    message(FATAL_ERROR "MORVEL_DEB_REVISION \"${revision}\" is no Debian revision: start it with a digit")
  elseif(revision VERSION_LESS sources)
    message(FATAL_ERROR "MORVEL_DEB_REVISION ${revision} is below ${sources}, the revision of these sources "
      "(the newest entry of ${source}), whose package differs from the one ${version}-${revision} named. "
      "Give a higher revision, or none (cmake -U MORVEL_DEB_REVISION) for ${sources}.")
  endif()
  set(${out} ${revision} PARENT_SCOPE)
endfunction()

function(morvel_changelog source record output version revision maintainer)
  file(READ ${source} made)
  set(current "${version}-${revision}")
  set(entries "")
  string(FIND "\n${made}" "\nmorvel (${current}) " at)
  if(at GREATER -1)
    # The revision of these sources: their entries.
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
    # The entry under the rebuilds' is the sources' newest.
    string(REGEX MATCH "^morvel \\(([^)]+)\\)" under "${made}")
    set(under ${CMAKE_MATCH_1})
    string(REGEX MATCH "\n -- [^\n]*  ([^\n]+)" signature "${made}")
    morvel_changelog_seconds(under_seconds "${CMAKE_MATCH_1}")
    # Oldest first, so that each is dated after the entry under it; a rebuild whose version the
    # sources have come to hold is theirs.
    while(before)
      list(POP_FRONT before entry seconds)
      string(FIND "\n${made}" "\nmorvel (${entry}) " held)
      if(held GREATER -1)
        continue()
      endif()
      morvel_changelog_date(date ${seconds})
      if(NOT seconds GREATER under_seconds)
        morvel_changelog_date(under_date ${under_seconds})
        if(entry STREQUAL current)
          set(remedy "Configure with a SOURCE_DATE_EPOCH after ${under_seconds}.")
        else()
          set(remedy "Remove ${record} to start the record of rebuilds again.")
        endif()
        message(FATAL_ERROR "The changelog entry of ${entry} would be dated ${date}, not after the entry "
          "under it, of ${under}, dated ${under_date}: Debian would take it for no new entry. ${remedy}")
      endif()
      string(REGEX REPLACE "-[^-]*$" "" upstream "${entry}")
      string(REGEX REPLACE "^.*-" "" rev "${entry}")
      string(PREPEND entries "morvel (${entry}) unstable; urgency=medium\n\n"
        "  * Morvel ${upstream} built again, as package revision ${rev}.\n\n"
        " -- @MORVEL_DEB_MAINTAINER@  ${date}\n\n")
      set(under ${entry})
      set(under_seconds ${seconds})
    endwhile()
    # Only a changelog that is taken leaves its date in the record.
    file(WRITE ${record} "${kept}")
  endif()
  set(MORVEL_DEB_MAINTAINER "${maintainer}")
  # Written only where it changed, so that the compressed copy is made again only then.
  file(CONFIGURE OUTPUT ${output} CONTENT "${entries}${made}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  morvel_changelog_revision(revision "${SOURCE}" "${VERSION}" "${REVISION}")
  morvel_changelog("${SOURCE}" "${RECORD}" "${OUTPUT}" "${VERSION}" "${revision}" "${MAINTAINER}")
endif()
