# The packages' changelogs, as cmake/changelog.cmake makes them from a
# CHANGELOG.md: every line of every released item is in both, whatever the
# "## Unreleased" section at the top holds (it is left out, or absent), and
# a file that breaks the format, in a release's entry or in that section,
# stops the configure, naming the line.
#
# usage: cmake -DSOURCE=DIR -DVERSION=X.Y.Z -DWORK=DIR -P changelog_test.cmake
# (VERSION: the project's, for its own CHANGELOG.md, checked last)
# Each case runs in a cmake of its own (a refusal ends the script):
#   cmake -DSOURCE=DIR -DFIXTURE=FILE -DVERSION=X.Y.Z -P changelog_test.cmake
# makes FILE.debian, FILE.rpm and FILE.date from FILE.

cmake_minimum_required(VERSION 3.25)  # the project's policies
set(PROJECT_NAME demo)
set(CPACK_PACKAGE_CONTACT "Someone <someone@example.org>")

if(DEFINED FIXTURE)
  set(PROJECT_VERSION ${VERSION})
  set(changelog_source ${FIXTURE})
  include(${SOURCE}/cmake/changelog.cmake)
  changelog(debian ${FIXTURE}.debian)
  changelog(rpm ${FIXTURE}.rpm)
  changelog_release_date(date)
  file(WRITE ${FIXTURE}.date "${date}")
  return()
endif()

# The fixture: a title and introduction (lines 1 to 4), then two releases
# (lines 5 to 15), the newer with a time and multi-line items holding what
# a CMake list would split or join on, the older with a line indented
# further.
set(title "# Changelog\n\nWhat has changed, newest first.\n\n")
set(released [=[
## 2.0.0 (2024-02-29, 09:30 UTC)

- Fixed: three lines, with `code`, a ] before its [, a
  semicolon; a [bracket that closes on the next
  line], and a last backslash \
- One line.

## 1.9.0 (2023-01-02)

- Two lines, the second
    indented further.
]=])

# The same releases in each format, written from the rows above: 2024-02-29
# is a Thursday, 2023-01-02 a Monday; an entry with no time is at 12:00.
set(debian [=[
demo (2.0.0) unstable; urgency=medium

  * Fixed: three lines, with code, a ] before its [, a
    semicolon; a [bracket that closes on the next
    line], and a last backslash \
  * One line.

 -- Someone <someone@example.org>  Thu, 29 Feb 2024 09:30:00 +0000

demo (1.9.0) unstable; urgency=medium

  * Two lines, the second
      indented further.

 -- Someone <someone@example.org>  Mon, 02 Jan 2023 12:00:00 +0000
]=])
# rpm's ends with no line end.
set(rpm [=[
* Thu Feb 29 2024 Someone <someone@example.org> - 2.0.0-1
- Fixed: three lines, with code, a ] before its [, a
  semicolon; a [bracket that closes on the next
  line], and a last backslash \
- One line.

* Mon Jan 02 2023 Someone <someone@example.org> - 1.9.0-1
- Two lines, the second
    indented further.]=])

set(failed FALSE)

# Runs the case NAME on TEXT as CHANGELOG.md, for the project's VERSION.
function(run name version text)
  set(file ${WORK}/${name}/CHANGELOG.md)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(WRITE ${file} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DFIXTURE=${file} -DVERSION=${version}
    -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REGEX REPLACE "\n+ *" " " errors "${errors}")
  set(file ${file} PARENT_SCOPE)
  set(status ${status} PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# made(NAME TEXT): both changelogs are the fixture's releases, and the
# manual page's date is that of 2.0.0's entry.
function(made name text)
  run(${name} 2.0.0 "${text}")
  if(NOT status EQUAL 0)
    message("${name}: refused (${status}): ${errors}")
    set(failed TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(format IN ITEMS debian rpm date)
    file(READ ${file}.${format} output)
    set(expected "${${format}}")
    if(format STREQUAL "date")
      set(expected 2024-02-29)
    endif()
    if(NOT output STREQUAL expected)
      message("${name}: the ${format} changelog is\n${output}\n-- but should be\n${expected}\n--")
      set(failed TRUE PARENT_SCOPE)
    endif()
  endforeach()
  message(STATUS "${name}: made")
endfunction()

# refused(NAME VERSION TEXT MESSAGE): the configure stops, saying MESSAGE
# (a regular expression, a line end and the indentation after it read as
# one blank: CMake wraps a message's lines, but shows one indented as it is).
function(refused name version text pattern)
  run(${name} ${version} "${text}")
  if(status EQUAL 0)
    message("${name}: made, but should be refused with: ${pattern}")
    set(failed TRUE PARENT_SCOPE)
  elseif(NOT errors MATCHES "${pattern}")
    message("${name}: refused with: ${errors}\n-- but should say: ${pattern}")
    set(failed TRUE PARENT_SCOPE)
  else()
    message(STATUS "${name}: refused")
  endif()
endfunction()

set(unreleased "## Unreleased\n\n- Added: a change not released yet,\n  on two lines.\n\n")
made(unreleased_item "${title}${unreleased}${released}")
made(unreleased_empty "${title}## Unreleased\n\n${released}")
made(unreleased_absent "${title}${released}")
# As a Windows checkout may have it (file(READ) drops the CRs).
string(REPLACE "\n" "\r\n" crlf "${title}${unreleased}${released}")
made(crlf_line_ends "${crlf}")
# A last line with no line end is kept as any other.
string(REGEX REPLACE "\n$" "" unended "${title}${released}")
made(last_line_unended "${unended}")

set(at "CHANGELOG.md:")
refused(newest_not_project 2.0.1 "${title}${unreleased}${released}"
  "newest release is '2.0.0', but the project is 2.0.1")
refused(no_release 2.0.0 "${title}${unreleased}" "newest release is '', but the project is 2.0.0")
refused(unreleased_after_release 2.0.0 "${title}${released}\n${unreleased}"
  "${at}17: \"## Unreleased\" comes before every release's entry")
refused(heading_malformed 2.0.0 "${title}## 2.0.0 (2024-2-29)\n\n- One.\n"
  "${at}5: a heading that is neither .*: \"## 2.0.0 \\(2024-2-29\\)\"")
refused(heading_unreleased_misspelt 2.0.0 "${title}## unreleased\n\n${released}"
  "${at}5: a heading that is neither .*: \"## unreleased\"")
refused(heading_only_begins_unreleased 2.0.0 "${title}## Unreleased changes\n\n- Added: one.\n\n${released}"
  "${at}5: a heading that is neither .*: \"## Unreleased changes\"")
refused(item_before_sections 2.0.0 "${title}- Added: one.\n\n${released}"
  "${at}5: an item before any section")
refused(text_in_entry 2.0.0 "${title}## 2.0.0 (2024-02-29)\n\n- One.\n\nSome words.\n"
  "${at}9: no line of an item, .* blanks: \"Some words.\"")
refused(continued_by_one_blank 2.0.0 "${title}## 2.0.0 (2024-02-29)\n\n- One,\n two.\n"
  "${at}8: no line of an item, .* blanks: \" two.\"")
refused(continued_without_item 2.0.0 "${title}## 2.0.0 (2024-02-29)\n  two.\n"
  "${at}6: no line of an item, .* blanks: \"  two.\"")
# The Unreleased section keeps the same format, though the packages leave it out.
refused(text_in_unreleased 2.0.0 "${title}## Unreleased\n\n- Added: one.\n\nSome words.\n\n${released}"
  "${at}9: no line of an item, .* blanks: \"Some words.\"")
refused(unreleased_continued_by_one_blank 2.0.0 "${title}## Unreleased\n\n- Added: one,\n two.\n\n${released}"
  "${at}8: no line of an item, .* blanks: \" two.\"")
refused(unreleased_continued_without_item 2.0.0 "${title}## Unreleased\n  two.\n\n${released}"
  "${at}6: no line of an item, .* blanks: \"  two.\"")
refused(entry_without_item 2.0.0 "${title}## 2.0.0 (2024-02-29)\n\n## 1.9.0 (2023-01-02)\n\n- One.\n"
  "${at}7: the entry above has no item")
refused(last_entry_without_item 2.0.0 "${title}## 2.0.0 (2024-02-29)\n\n- One.\n\n## 1.9.0 (2023-01-02)\n"
  "CHANGELOG.md: the last entry has no item")

# The project's own CHANGELOG.md keeps the format, for its version: a build
# that makes no package never reads it whole, so this is where a stray line
# is found before a release.
file(READ ${SOURCE}/CHANGELOG.md own)
run(project ${VERSION} "${own}")
if(NOT status EQUAL 0)
  message("the project's CHANGELOG.md breaks the format: ${errors}")
  set(failed TRUE)
endif()

if(failed)
  message(FATAL_ERROR "the packages' changelogs are not as CHANGELOG.md says")
endif()
