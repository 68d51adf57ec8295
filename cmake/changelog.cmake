# The packages' changelogs and the manual page's date, made from
# CHANGELOG.md, the one place where releases are written down:
#   changelog(debian OUTPUT)   Debian's format, for the .deb
#   changelog(rpm OUTPUT)      rpm's %changelog form, for the .rpm (release 1)
#   changelog_release_date(OUT)  the date of this version's entry
# CHANGELOG.md has a title and an introduction, then may have a section
# "## Unreleased" for the changes not yet released, which the packages leave
# out, then an entry a release, newest first: a heading
# "## VERSION (YYYY-MM-DD)", or "## VERSION (YYYY-MM-DD, HH:MM UTC)" where
# releases share a day (Debian's changelog wants each newer), then items
# that start with "- " and go on in lines indented by two blanks, as in the
# Unreleased section. Its newest release must be this version. Any other line
# in an entry or in the Unreleased section, or heading, stops the configure,
# naming its line: so that no line is left out of the packages unseen, and one
# not yet released is found as it is written, not at its release.
# changelog_source, when set before this file is included, names another
# file to read (the tests' own).

include(${CMAKE_CURRENT_LIST_DIR}/text_lines.cmake)

if(NOT DEFINED changelog_source)
  set(changelog_source ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_source})
# An entry's heading: the version, the date's year, month and day, and the time.
set(changelog_heading "^## ([0-9.]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])(, ([0-9][0-9]:[0-9][0-9]) UTC)?\\)$")

# Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
function(changelog_days year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

function(changelog format output)
  # How each format starts an item and goes on with it.
  if(format STREQUAL "debian")
    set(item "  * ")
    set(more "    ")
  else()
    set(item "- ")
    set(more "  ")
  endif()
  file(READ ${changelog_source} text)
  string(REPLACE "`" "" text "${text}")
  set(weekdays Thu Fri Sat Sun Mon Tue Wed)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(result "")
  set(trailer "")
  set(first_version "")
  # Where the line read is: the title and introduction, the Unreleased
  # section before its first item, a release's entry before its first item,
  # or an item; and whether the section's items go into the packages.
  set(place introduction)
  set(released FALSE)
  set(number 0)
  while(NOT text STREQUAL "")
    next_line(text line)
    math(EXPR number "${number} + 1")
    set(where "${changelog_source}:${number}")
    if(line MATCHES "^## " AND place STREQUAL "entry")
      message(FATAL_ERROR "${where}: the entry above has no item")
    endif()
    if(line MATCHES "${changelog_heading}")
      set(version ${CMAKE_MATCH_1})
      set(time "12:00")
      if(CMAKE_MATCH_6)
        set(time ${CMAKE_MATCH_6})
      endif()
      if(first_version STREQUAL "")
        set(first_version ${version})
      endif()
      math(EXPR month_index "${CMAKE_MATCH_3} - 1")
      list(GET months ${month_index} month)
      changelog_days(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} days)
      math(EXPR weekday_index "${days} % 7")
      list(GET weekdays ${weekday_index} weekday)
      string(APPEND result "${trailer}")
      if(format STREQUAL "debian")
        string(APPEND result "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
        set(trailer "\n -- ${CPACK_PACKAGE_CONTACT}  ${weekday}, ${CMAKE_MATCH_4} ${month} ${CMAKE_MATCH_2} ${time}:00 +0000\n\n")
      else()
        string(APPEND result "* ${weekday} ${month} ${CMAKE_MATCH_4} ${CMAKE_MATCH_2} ${CPACK_PACKAGE_CONTACT} - ${version}-1\n")
        set(trailer "\n")
      endif()
      set(place entry)
      set(released TRUE)
    elseif(line STREQUAL "## Unreleased")
      if(NOT place STREQUAL "introduction")
        message(FATAL_ERROR "${where}: \"## Unreleased\" comes before every release's entry")
      endif()
      # Its items are not in the packages, which are of the released version.
      set(place unreleased)
    elseif(line MATCHES "^## ")
      message(FATAL_ERROR "${where}: a heading that is neither \"## Unreleased\" nor a release's, \"## VERSION (YYYY-MM-DD)\" or \"## VERSION (YYYY-MM-DD, HH:MM UTC)\":\n  \"${line}\"")
    elseif(line MATCHES "^- (.*)$")
      if(place STREQUAL "introduction")
        message(FATAL_ERROR "${where}: an item before any section; a change not yet released goes under \"## Unreleased\"")
      endif()
      if(released)
        string(APPEND result "${item}${CMAKE_MATCH_1}\n")
      endif()
      set(place item)
    elseif(line MATCHES "^  (.*)$" AND place STREQUAL "item")
      if(released)
        string(APPEND result "${more}${CMAKE_MATCH_1}\n")
      endif()
    elseif(NOT line STREQUAL "" AND NOT place STREQUAL "introduction")
      message(FATAL_ERROR "${where}: no line of an item, which starts with \"- \" and goes on indented by two blanks:\n  \"${line}\"")
    endif()
  endwhile()
  if(place STREQUAL "entry")
    message(FATAL_ERROR "${changelog_source}: the last entry has no item")
  endif()
  if(NOT first_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${changelog_source}'s newest release is '${first_version}', but the project is ${PROJECT_VERSION}")
  endif()
  if(format STREQUAL "debian")
    string(APPEND result "${trailer}")
    string(REGEX REPLACE "\n\n$" "\n" result "${result}")
  else()
    string(REGEX REPLACE "\n$" "" result "${result}")
  endif()
  file(WRITE ${output} "${result}")
endfunction()

# Sets OUT to the date of this version's entry, YYYY-MM-DD: the release's
# date, which the manual page gives.
function(changelog_release_date out)
  file(STRINGS ${changelog_source} headings REGEX "^## ")
  foreach(heading IN LISTS headings)
    if(heading MATCHES "${changelog_heading}")
      if(CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        set(${out} ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "CHANGELOG.md has no entry for ${PROJECT_VERSION}, the project's version, whose date the manual page gives")
endfunction()
