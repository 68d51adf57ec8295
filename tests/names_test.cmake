# Every name that README.md, CONTRIBUTING.md, doc/*.md and the manual page
# give exists, so that a rename or a removal cannot leave a document behind.
# A name is read where a reader would take it as one: in `backquotes` and in
# code blocks in Markdown (in the manual page, in bold or italic and in its
# examples), and as a Markdown link's target. It must be:
#   a path in the repository  a word whose first part is a file or folder
#                             at the top of the source (not one the builds
#                             make, as .gitignore names them), or a bare
#                             *.md: the file or folder exists (* as a glob);
#   a make target             the word after `make`: a rule of the Makefile;
#   a preset                  after --preset and in PRESETS=, and `X` in the
#                             text "preset `X`", "presets `X` and `Y`", "the
#                             `X` preset" or "the build of `X`": a preset of
#                             CMakePresets.json, of any kind;
#   a ctest test              a word shaped like one (name.name..., * as a
#                             glob) that is no file name, and a ctest -R
#                             regular expression: it matches a test, by its
#                             whole name or by its GoogleTest name (the name
#                             after its program's); a GoogleTest filter
#                             (GTEST_FILTER=, --gtest_filter=) matches a
#                             GoogleTest name;
#   a CMake variable          -DNAME= and any SIZECONV_NAME: an option or a
#                             cache variable (this build's cache, or an
#                             option(), set(... CACHE) or find_*() result of
#                             the project's CMake files), or a variable the
#                             tests read from the environment. CMake's own
#                             (CMAKE_*, CPACK_*) are CMake's to name.
# The tests are this build's, as ctest lists them, with those of the builds
# this one is not, read where they are made: a cross build's programs run as
# PREFIX.shard1 to PREFIX.shardN (program_tests() and emulated_shards in
# tests/CMakeLists.txt), a package preset's build has package.CHECK for each
# check its cache variable SIZECONV_PACKAGE_CHECKS names, and the other tests
# are the names that tests/CMakeLists.txt and release/checks/CMakeLists.txt
# give add_test() and tool_test() (a foreach's items filled in).
# A word in capitals stands for any value (NAME, DIR, N), and names no thing.
# (A script of the project's own: no standard tool reads a document's names
# against what a build and its sources define.)
#
# usage: cmake -DSOURCE=DIR -DBUILD=DIR -DWORK=DIR [-DCONFIG=C] -DCTEST=ctest
#              -P names_test.cmake

cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/cmake/text_lines.cmake)

# Names that the documents give as examples only, which need not exist: one
# a line, with what it stands for in a comment. Each must still be given by
# a document, or the test says that it is no longer needed.
set(examples
)

# The documents.
file(GLOB documents RELATIVE ${SOURCE} ${SOURCE}/doc/*.md)
list(PREPEND documents README.md CONTRIBUTING.md)
list(APPEND documents doc/sizeconv.1.in)

# check(KIND WHERE NAME FOUND WHAT): a name of KIND, at WHERE, that exists
# if FOUND; WHAT says what is wrong if not. An example's name is taken as it
# is, and counted as given.
function(check kind where name found what)
  if(name IN_LIST examples)
    set_property(GLOBAL APPEND PROPERTY examples_seen "${name}")
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY checked_kinds ${kind})
  set_property(GLOBAL APPEND PROPERTY checked_${kind} x)
  if(NOT found)
    set_property(GLOBAL APPEND_STRING PROPERTY failures "${where}: ${what}\n")
  endif()
endfunction()

# --- What exists ------------------------------------------------------------

# The top of the source, but what the builds make there.
set(made "")
if(EXISTS ${SOURCE}/.gitignore)
  file(STRINGS ${SOURCE}/.gitignore made REGEX "^[^#]")
endif()
list(TRANSFORM made REPLACE "^/|/$" "")
file(GLOB top RELATIVE ${SOURCE} LIST_DIRECTORIES true ${SOURCE}/* ${SOURCE}/.[!.]*)
list(REMOVE_ITEM top .git)
set(repository_top "")
foreach(entry IN LISTS top)
  set(is_made FALSE)
  foreach(pattern IN LISTS made)
    string(REPLACE "." "\\." pattern "${pattern}")
    string(REPLACE "*" ".*" pattern "${pattern}")
    if(entry MATCHES "^${pattern}$")
      set(is_made TRUE)
    endif()
  endforeach()
  if(NOT is_made)
    list(APPEND repository_top "${entry}")
  endif()
endforeach()

# The make targets: each rule's targets, and those .PHONY declares.
file(STRINGS ${SOURCE}/Makefile rules REGEX "^[A-Za-z0-9_. %-]+:([^=]|$)")
set(targets "")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE ":.*" "" names "${rule}")
  string(REGEX MATCHALL "[^ ]+" names "${names}")
  list(APPEND targets ${names})
endforeach()

# The presets, of every kind, and the package checks their caches name.
file(READ ${SOURCE}/CMakePresets.json presets_json)
set(presets "")
set(package_checks "")
foreach(kind IN ITEMS configurePresets buildPresets testPresets packagePresets workflowPresets)
  string(JSON count ERROR_VARIABLE none LENGTH "${presets_json}" ${kind})
  if(none)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON name GET "${presets_json}" ${kind} ${index} name)
    list(APPEND presets "${name}")
    string(JSON checks ERROR_VARIABLE none GET "${presets_json}" ${kind} ${index} cacheVariables SIZECONV_PACKAGE_CHECKS)
    if(NOT none)
      list(APPEND package_checks ${checks})
    endif()
  endforeach()
endforeach()

# The tests: this build's, as ctest lists them. ctest is run on a folder of
# this test's own that includes the build's, so that the listing writes its
# log there and not over the log of the ctest that runs this test.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/CTestTestfile.cmake "subdirs(\"${BUILD}\")\n")
set(config "")
if(CONFIG)
  set(config -C ${CONFIG})
endif()
execute_process(COMMAND ${CTEST} --test-dir ${WORK} ${config} --show-only=json-v1
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest cannot list the tests of ${BUILD}: ${status}")
endif()
string(JSON count LENGTH "${listing}" tests)
set(tests "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON name GET "${listing}" tests ${index} name)
    list(APPEND tests "${name}")
  endforeach()
endif()
# Those of the other builds, where they are made.
set(definitions "")
foreach(file IN ITEMS tests/CMakeLists.txt release/checks/CMakeLists.txt)
  file(READ ${SOURCE}/${file} text)
  string(APPEND definitions "${text}\n")
endforeach()
string(REGEX MATCHALL "(add_test\\(NAME|tool_test\\() *[A-Za-z0-9_.${}]+" defined "${definitions}")
foreach(name IN LISTS defined)
  string(REGEX REPLACE "^(add_test\\(NAME|tool_test\\() *" "" name "${name}")
  if(name MATCHES "^([A-Za-z0-9_.]*)\\$\\{([a-z_]+)\\}([A-Za-z0-9_.]*)$"
     AND definitions MATCHES "foreach\\(${CMAKE_MATCH_2} IN ITEMS ([^)]*)\\)")
    set(before ${CMAKE_MATCH_1})
    set(after ${CMAKE_MATCH_3})
    string(REGEX MATCHALL "[^ ]+" items "${CMAKE_MATCH_1}")
    foreach(item IN LISTS items)
      list(APPEND tests "${before}${item}${after}")
    endforeach()
  elseif(NOT name MATCHES "\\$")
    list(APPEND tests "${name}")
  endif()
endforeach()
if(definitions MATCHES "set\\(emulated_shards ([0-9]+)\\)")
  set(shards ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "\nprogram_tests\\([a-z_]+ [a-z_]+\\)" programs "${definitions}")
  foreach(program IN LISTS programs)
    string(REGEX REPLACE ".* ([a-z_]+)\\)$" "\\1" prefix "${program}")
    foreach(shard RANGE 1 ${shards})
      list(APPEND tests "${prefix}.shard${shard}")
    endforeach()
  endforeach()
endif()
list(TRANSFORM package_checks PREPEND package.)
list(APPEND tests ${package_checks})
list(REMOVE_DUPLICATES tests)
# A test's GoogleTest name: what follows its program's name, where its
# program is a GoogleTest one (transcript.Documents.X is Documents.X).
set(googletest_names "${tests}")
list(FILTER googletest_names INCLUDE REGEX "^[a-z_]+\\.[A-Z]")
list(TRANSFORM googletest_names REPLACE "^[a-z_]+\\." "")
# What a test-shaped word starts with, where it names a test.
set(test_starts "")
foreach(name IN LISTS tests googletest_names)
  string(REGEX REPLACE "\\..*" "" start "${name}")
  list(APPEND test_starts "${start}")
endforeach()
list(REMOVE_DUPLICATES test_starts)

# The CMake variables: this build's cache, the project's CMake files, and
# what the tests read from the environment.
file(STRINGS ${BUILD}/CMakeCache.txt cache REGEX "^[A-Za-z_][A-Za-z0-9_]*:")
list(TRANSFORM cache REPLACE ":.*" "")
set(variables "${cache}")
# names_in(OUT REGEX FILE...): the first group of each match of REGEX.
function(names_in out regex)
  set(names "")
  foreach(file IN LISTS ARGN)
    file(READ ${file} text)
    string(REGEX MATCHALL "${regex}" matches "${text}")
    list(TRANSFORM matches REPLACE "${regex}" "\\1")
    list(APPEND names ${matches})
  endforeach()
  set(${out} "${${out}};${names}" PARENT_SCOPE)
endfunction()
file(GLOB_RECURSE cmake_files ${SOURCE}/cmake/* ${SOURCE}/release/* ${SOURCE}/tests/*)
list(FILTER cmake_files INCLUDE REGEX "(/CMakeLists\\.txt|\\.cmake)$")
names_in(variables "option\\(([A-Za-z0-9_]+)" ${SOURCE}/CMakeLists.txt ${cmake_files})
names_in(variables "set\\(([A-Za-z0-9_]+) [^)]* CACHE " ${SOURCE}/CMakeLists.txt ${cmake_files})
names_in(variables "find_[a-z]+\\(([A-Za-z0-9_]+)" ${SOURCE}/CMakeLists.txt ${cmake_files})
file(GLOB test_sources ${SOURCE}/tests/*.cpp ${SOURCE}/tests/*.h)
names_in(variables "env[a-z]*\\(\"([A-Za-z0-9_]+)\"\\)" ${test_sources})  # environment(), getenv()

# --- The checks -------------------------------------------------------------

# pattern(GLOB OUT): GLOB (* for any text) as a regular expression.
function(pattern glob out)
  string(REGEX REPLACE "([][.+?^$()|\\\\])" "\\\\\\1" expression "${glob}")
  string(REPLACE "*" ".*" expression "${expression}")
  set(${out} "^${expression}$" PARENT_SCOPE)
endfunction()

# matches_any(REGEX NAMES OUT): whether a name of NAMES matches REGEX.
function(matches_any regex names out)
  foreach(name IN LISTS ${names})
    if(name MATCHES "${regex}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# check_path(WHERE WORD DIRECTORY): a path in the repository exists.
function(check_path where word directory)
  string(REGEX REPLACE "/(\\.\\.\\.)?$" "" path "${word}")
  string(REGEX REPLACE "/.*" "" first "${path}")
  if(first IN_LIST repository_top)
    file(GLOB found ${SOURCE}/${path})
  elseif(path MATCHES "^[^/]+\\.md$")
    file(GLOB found ${SOURCE}/${path} ${SOURCE}/${directory}/${path})
  else()
    return()
  endif()
  check(paths "${where}" "${word}" "${found}" "no such file or folder in the repository: ${word}")
endfunction()

# check_in(KIND WHERE NAME KNOWN WHAT): a name that the list KNOWN holds.
function(check_in kind where name known what)
  set(found FALSE)
  if(name IN_LIST ${known})
    set(found TRUE)
  endif()
  check(${kind} "${where}" "${name}" ${found} "${what}")
endfunction()

# check_preset(WHERE NAME): a preset, unless NAME is in capitals.
function(check_preset where name)
  if(name MATCHES "[a-z]")
    check_in(presets "${where}" "${name}" presets "no preset named ${name} in CMakePresets.json")
  endif()
endfunction()

# check_variable(WHERE NAME): the project's CMake variable.
function(check_variable where name)
  if(NOT name MATCHES "^(CMAKE|CPACK)_")
    check_in(variables "${where}" "${name}" variables "no option or cache variable named ${name}, nor one the tests read")
  endif()
endfunction()

# check_test(WHERE REGEX NAME WHAT): a test, by its whole or its GoogleTest
# name, that REGEX matches; NAME is the document's.
function(check_test where regex name what)
  matches_any("${regex}" tests found)
  if(NOT found)
    matches_any("${regex}" googletest_names found)
  endif()
  check(tests "${where}" "${name}" ${found} "no ctest test is ${what}")
endfunction()

# check_words(WHERE TEXT DIRECTORY): the names in a command, or a span.
function(check_words where text directory)
  string(REGEX REPLACE "(^|[ \t])#([ \t].*)?$" "" text "${text}")  # a shell comment
  string(REGEX MATCHALL "([^ \t'\"]|'[^']*'|\"[^\"]*\")+" words "${text}")
  list(TRANSFORM words REPLACE "'([^']*)'" "\\1")
  list(TRANSFORM words REPLACE "\"([^\"]*)\"" "\\1")
  set(after "")
  set(program "")
  set(defines "")
  set(script "")
  list(APPEND words "&&")  # the end of the last command
  foreach(word IN LISTS words)
    if(word MATCHES "^(&&|[|]+|[(]|[)])$")
      # A cmake -P script's -D variables are the script's; any other's are
      # the cache's.
      foreach(name IN LISTS defines)
        if(script)
          file(READ ${SOURCE}/${script} text)
          set(found FALSE)
          if(text MATCHES "[^A-Za-z0-9_]${name}[^A-Za-z0-9_]")
            set(found TRUE)
          endif()
          check(variables "${where}" "${name}" ${found} "${script} reads no variable named ${name}")
        else()
          check_variable("${where}" "${name}")
        endif()
      endforeach()
      set(program "")
      set(after "")
      set(defines "")
      set(script "")
      continue()
    endif()
    string(REGEX REPLACE "^[(]+|[)]+$" "" word "${word}")
    if(program STREQUAL "" AND NOT word MATCHES "^[A-Z_]+=" AND NOT word MATCHES "^(sudo|time)$")
      string(REGEX REPLACE ".*/" "" program "${word}")
    endif()
    if(after STREQUAL "make" AND word MATCHES "^-[CfjlIoW]$")
      set(after "make option")
    elseif(after STREQUAL "make option")
      set(after "make")
    elseif(after STREQUAL "make" AND NOT word MATCHES "^-|=")
      check_in(targets "${where}" "${word}" targets "no make target named ${word} in the Makefile")
      set(after "done")
    elseif(after STREQUAL "preset")
      check_preset("${where}" "${word}")
      set(after "")
    elseif(after STREQUAL "script")
      if(EXISTS ${SOURCE}/${word})
        set(script "${word}")
      endif()
      set(after "")
    elseif(after STREQUAL "regex")
      check_test("${where}" "${word}" "${word}" "matched by -R '${word}'")
      set(after "")
    elseif(word STREQUAL "make" AND after STREQUAL "")
      set(after "make")
    elseif(word STREQUAL "--preset")
      set(after "preset")
    elseif(word STREQUAL "-P" AND program STREQUAL "cmake")
      set(after "script")
    elseif(word MATCHES "^(-R|--tests-regex)$" AND program STREQUAL "ctest")
      set(after "regex")
    endif()
    if(word MATCHES "^--preset=(.*)")
      check_preset("${where}" "${CMAKE_MATCH_1}")
    elseif(word MATCHES "^PRESETS=(.*)")
      string(REGEX MATCHALL "[^ ]+" named "${CMAKE_MATCH_1}")
      foreach(name IN LISTS named)
        check_preset("${where}" "${name}")
      endforeach()
    elseif(word MATCHES "^(GTEST_FILTER=|--gtest_filter=)([^-].*)")
      string(REGEX REPLACE "-.*" "" filters "${CMAKE_MATCH_2}")
      string(REPLACE ":" ";" filters "${filters}")
      foreach(filter IN LISTS filters)
        string(REPLACE "?" "*" glob "${filter}")
        pattern("${glob}" regex)
        matches_any("${regex}" googletest_names found)
        check(tests "${where}" "${filter}" ${found} "no GoogleTest name is matched by the filter ${filter}")
      endforeach()
    endif()
    # A compiler's -D (-D_FORTIFY_SOURCE=2) is no CMake variable.
    if(word MATCHES "(^|=)-D([A-Za-z_][A-Za-z0-9_]*)[:=]"
       AND (program MATCHES "^(cmake|make)$" OR CMAKE_MATCH_2 MATCHES "^SIZECONV_"))
      list(APPEND defines "${CMAKE_MATCH_2}")
    elseif(word MATCHES "^(SIZECONV_[A-Z0-9_]*[A-Z0-9])(=|$)")
      check_variable("${where}" "${CMAKE_MATCH_1}")
    endif()
    if(word MATCHES "/" OR word MATCHES "^[^/ ]+\\.md$")
      check_path("${where}" "${word}" "${directory}")
    endif()
  endforeach()
endfunction()

# check_span(WHERE SPAN DIRECTORY): a name in backquotes (or bold).
function(check_span where span directory)
  # A test's name: name.name..., each part starting as a name does (or *).
  set(part "[A-Za-z_*][A-Za-z0-9_/*]*")
  if(span MATCHES "^${part}(\\.${part})+$")
    string(REGEX REPLACE "\\..*" "" start "${span}")
    string(REGEX REPLACE "(^|[./])[A-Z]+(\\.|$)" "\\1*\\2" glob "${span}")
    pattern("${glob}" regex)
    # One that starts as a test does, or a name that is no file's.
    if(start IN_LIST test_starts OR start STREQUAL "*"
       OR NOT span MATCHES "\\.(md|txt|json|in|cpp|h|c|sh|cmake|yml|toml|wxs|o|so|dll|exe|log|gz|zip|msi|deb|rpm|gcov)$")
      check_test("${where}" "${regex}" "${span}" "${span}")
    endif()
  endif()
  check_words("${where}" "${span}" "${directory}")
endfunction()

# The text of a line of the manual page as it reads, bold and italic
# marked as backquotes, as Markdown has them.
function(manual_line line out)
  string(REGEX REPLACE "^\\.(B|I|BI|IB|BR|RB|IR|RI) (.*)" "`\\2`" line "${line}")
  string(REGEX REPLACE "\\\\f[BI]([^\\]*)\\\\f[RP]" "`\\1`" line "${line}")
  string(REPLACE "\\-" "-" line "${line}")
  string(REPLACE "\\&" "" line "${line}")
  string(REPLACE "\\(aq" "'" line "${line}")
  string(REPLACE "\\e" "\\" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

foreach(document IN LISTS documents)
  get_filename_component(directory ${document} DIRECTORY)
  set(manual FALSE)
  if(document MATCHES "\\.in$")
    set(manual TRUE)
  endif()
  # Line by line, each as it is (cmake/text_lines.cmake). A ; is a shell's
  # command separator.
  file(READ ${SOURCE}/${document} rest)
  string(REPLACE ";" " | " rest "${rest}")
  set(number 0)
  set(code FALSE)
  set(pending "")
  while(NOT rest STREQUAL "")
    next_line(rest line)
    string(REGEX REPLACE "\r$" "" line "${line}")
    math(EXPR number "${number} + 1")
    if(manual)
      if(line MATCHES "^\\.\\\\\"")
        continue()
      elseif(line MATCHES "^\\.(EX|nf)$")
        set(code TRUE)
        continue()
      elseif(line MATCHES "^\\.(EE|fi)$")
        set(code FALSE)
        continue()
      endif()
      manual_line("${line}" line)
    elseif(line MATCHES "^```")
      if(code)
        set(code FALSE)
      else()
        set(code TRUE)
      endif()
      continue()
    endif()
    if(code)
      check_words("${document}:${number}" "${line}" "${directory}")
      continue()
    endif()
    # A span may run on into the next line.
    if(pending STREQUAL "")
      set(start ${number})
      set(text "${line}")
    else()
      set(text "${pending} ${line}")
    endif()
    string(REGEX REPLACE "[^`]" "" ticks "${text}")
    string(LENGTH "${ticks}" ticks)
    math(EXPR odd "${ticks} % 2")
    if(odd AND NOT manual)
      set(pending "${text}")
      continue()
    endif()
    set(pending "")
    set(where "${document}:${start}")
    string(REGEX MATCHALL "`[^`]+`" spans "${text}")
    foreach(span IN LISTS spans)
      string(REGEX REPLACE "^`|`$" "" span "${span}")
      check_span("${where}" "${span}" "${directory}")
    endforeach()
    # The presets that the text names as presets.
    string(REGEX MATCHALL "(presets?|builds? of) `[^`]+`((,| and| or|, and|, or) `[^`]+`)*" named "${text}")
    string(REGEX MATCHALL "`[^`]+` presets?[^a-z]" before "${text}")
    foreach(list IN LISTS named before)
      string(REGEX MATCHALL "`[^`]+`" names "${list}")
      foreach(name IN LISTS names)
        string(REGEX REPLACE "^`|`$" "" name "${name}")
        check_preset("${where}" "${name}")
      endforeach()
    endforeach()
    # A link's target.
    string(REGEX MATCHALL "\\]\\([^)#]+" links "${text}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\]\\(" "" link "${link}")
      if(NOT link MATCHES "^[a-z]+:")
        set(found FALSE)
        if(EXISTS ${SOURCE}/${directory}/${link})
          set(found TRUE)
        endif()
        check(paths "${where}" "${link}" ${found} "a link to no file: ${link}")
      endif()
    endforeach()
  endwhile()
endforeach()

get_property(examples_seen GLOBAL PROPERTY examples_seen)
foreach(example IN LISTS examples)
  if(NOT example IN_LIST examples_seen)
    set_property(GLOBAL APPEND_STRING PROPERTY failures "names_test.cmake: an example that no document gives: ${example}\n")
  endif()
endforeach()

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "names in the documents that do not exist:\n${failures}")
endif()
get_property(kinds GLOBAL PROPERTY checked_kinds)
list(REMOVE_DUPLICATES kinds)
set(summary "")
foreach(kind IN LISTS kinds)
  get_property(names GLOBAL PROPERTY checked_${kind})
  list(LENGTH names count)
  string(APPEND summary " ${count} ${kind}")
endforeach()
message(STATUS "every name in the documents exists:${summary}")
