# Every build the project makes besides the one in build/, and every package:
# one row each. The tests (tests/CMakeLists.txt) make the rows of the groups
# that run; `make packages` (cmake/packages.cmake) makes every row that makes
# a package, where its tools are here; CI expects exactly the packages named
# here. Adding a build or a package is adding a row.
#
# sizeconv_build(NAME           a build of its own, in build/NAME (tests) and
#                               build-packages/NAME (packages)
#   [TOOLCHAIN stem]            cmake/toolchains/<stem>.cmake, for a cross build
#   [OPTIONS -D...]             its options
#   [OWN_TESTS]                 built with its own quick tests, run as
#                               NAME.tests
#   [RUNS group...]             with OWN_TESTS: only these groups of them
#                               (transcript, property, long_input, ...)
#   [GROUP group...]            made for the tests when these groups run
#                               (SIZECONV_<GROUP>_TESTS); with none, always
#   [NEEDS tool...]             what making it takes beyond CMake and a C++
#                               compiler: programs, or files by their path
#   [MAKES file...]             the packages cpack makes of it
#   [UNLESS variable])          left out where the variable is true
# sizeconv_target(NAME IN BUILD the target NAME of the build BUILD, which
#   [GROUP ...] [NEEDS ...] [MAKES ...])  makes the files named
# sizeconv_archive(NAME         the commit's source, made by git archive,
#   [NEEDS ...] MAKES file)     with a top folder named as the file
# @VERSION@ in a file name stands for the project's version.

set(sizeconv_builds "")
function(sizeconv_row kind name)
  cmake_parse_arguments(PARSE_ARGV 2 row "OWN_TESTS" "TOOLCHAIN;IN;UNLESS" "OPTIONS;GROUP;NEEDS;MAKES;RUNS")
  if(row_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cmake/builds.cmake: ${name}: unknown words ${row_UNPARSED_ARGUMENTS}")
  endif()
  if(row_UNLESS)
    if(${row_UNLESS})
      return()
    endif()
  endif()
  set(sizeconv_builds ${sizeconv_builds} ${name} PARENT_SCOPE)
  set(build_${name}_KIND ${kind} PARENT_SCOPE)
  foreach(field IN ITEMS OWN_TESTS TOOLCHAIN IN OPTIONS GROUP NEEDS MAKES RUNS)
    set(build_${name}_${field} ${row_${field}} PARENT_SCOPE)
  endforeach()
endfunction()
macro(sizeconv_build)
  sizeconv_row(build ${ARGV})
endmacro()
macro(sizeconv_target)
  sizeconv_row(target ${ARGV})
endmacro()
macro(sizeconv_archive)
  sizeconv_row(archive ${ARGV})
endmacro()

include(${CMAKE_CURRENT_LIST_DIR}/tool_cache.cmake)

# Sets OUT to those of the tools (programs, on PATH or in the project's tool
# cache, or files by their path) that are not here.
function(sizeconv_missing_tools out)
  set(missing "")
  foreach(tool IN LISTS ARGN)
    if(IS_ABSOLUTE ${tool})
      if(NOT EXISTS ${tool})
        list(APPEND missing ${tool})
      endif()
    else()
      string(MAKE_C_IDENTIFIER ${tool} variable)
      find_program(tool_path_${variable} ${tool} PATHS ${sizeconv_tool_paths})
      if(NOT tool_path_${variable})
        list(APPEND missing ${tool})
      endif()
    endif()
  endforeach()
  set(${out} ${missing} PARENT_SCOPE)
endfunction()

# How a row is configured and tested as a build of its own: by the tests
# (tests/CMakeLists.txt, in build/NAME), by hand (cmake/build_row.cmake) and
# for its packages (cmake/packages.cmake).
#
# sizeconv_row_arguments(ROW OUT_CONFIGURE OUT_TEST
#   [NO_TESTS]           no tests, even where the row has its own
#   [WERROR value]       SIZECONV_WERROR (default OFF)
#   [BUILD_TYPE type]    a native row's with its own tests (default Release;
#                        the tests give their own build's, whose tests these are)
#   [GTEST_SOURCE dir]   GoogleTest's source for the row's own tests; a cross
#                        row takes sizeconv_cross_gtest_source where none is given
#   [NATIVE -D...])      what a native row takes of the build that makes it
#                        (its compiler, flags and linker)
# OUT_CONFIGURE: the arguments of cmake's configure step, the row's options
# last. OUT_TEST: the arguments of ctest, after --test-dir DIR, that run the
# row's own quick tests (empty when it builds none).
set(sizeconv_cross_gtest_source /usr/src/googletest)  # Debian's (googletest)
set(sizeconv_source_dir ${CMAKE_CURRENT_LIST_DIR})
cmake_path(GET sizeconv_source_dir PARENT_PATH sizeconv_source_dir)
function(sizeconv_row_arguments row out_configure out_test)
  cmake_parse_arguments(PARSE_ARGV 3 arg "NO_TESTS" "WERROR;BUILD_TYPE;GTEST_SOURCE" "NATIVE")
  if(NOT row IN_LIST sizeconv_builds OR NOT build_${row}_KIND STREQUAL "build")
    message(FATAL_ERROR "cmake/builds.cmake has no build named ${row}")
  endif()
  if(NOT DEFINED arg_WERROR)
    set(arg_WERROR OFF)
  endif()
  set(own_tests ${build_${row}_OWN_TESTS})
  if(arg_NO_TESTS)
    set(own_tests FALSE)
  endif()
  # The program as released; a native build's own tests as the build that
  # makes them is (a Debug build's tests are built for Debug).
  set(build_type Release)
  if(own_tests AND NOT build_${row}_TOOLCHAIN AND arg_BUILD_TYPE)
    set(build_type ${arg_BUILD_TYPE})
  endif()
  set(configure -DCMAKE_BUILD_TYPE=${build_type} -DSIZECONV_WERROR=${arg_WERROR})
  set(gtest_source ${arg_GTEST_SOURCE})
  if(build_${row}_TOOLCHAIN)
    list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${sizeconv_source_dir}/cmake/toolchains/${build_${row}_TOOLCHAIN}.cmake)
    if(NOT gtest_source)
      set(gtest_source ${sizeconv_cross_gtest_source})
    endif()
  else()
    list(APPEND configure ${arg_NATIVE})
  endif()
  set(test "")
  if(own_tests)
    list(APPEND configure -DBUILD_TESTING=ON -DSIZECONV_GTEST_SOURCE=${gtest_source})
    if(NOT build_${row}_TOOLCHAIN)
      list(APPEND configure -DSIZECONV_QUICK_TESTS_ONLY=ON)
    endif()
    set(test --output-on-failure --no-tests=error --parallel 2 -L quick)
    if(build_${row}_RUNS)
      list(JOIN build_${row}_RUNS "|" runs)
      list(APPEND test -R "^(${runs})\\.")
    endif()
  else()
    list(APPEND configure -DBUILD_TESTING=OFF)
  endif()
  list(APPEND configure ${build_${row}_OPTIONS})
  set(${out_configure} ${configure} PARENT_SCOPE)
  set(${out_test} ${test} PARENT_SCOPE)
endfunction()

# The .tar.gz's program carries its runtime; the .deb's and the .rpm's take
# the distribution's, as every other build does.
set(self_contained -DSIZECONV_STATIC_RUNTIME=ON)
set(deb -DSIZECONV_DISTRIBUTION_PACKAGE=DEB)
set(rpm -DSIZECONV_DISTRIBUTION_PACKAGE=RPM)
set(arm64_libraries /usr/lib/aarch64-linux-gnu/libstdc++.so.6)  # for the .deb's dependencies

# Linux x86-64: the self-contained .tar.gz, the .deb and the .rpm.
sizeconv_build(tar OPTIONS ${self_contained} GROUP package MAKES sizeconv-@VERSION@-Linux-x86_64.tar.gz)
sizeconv_build(deb OPTIONS ${deb} GROUP package NEEDS dpkg-shlibdeps MAKES sizeconv_@VERSION@_amd64.deb)
sizeconv_build(rpm OPTIONS ${rpm} GROUP rpm NEEDS rpmbuild MAKES sizeconv-@VERSION@-1.x86_64.rpm)

# Linux arm64, cross-built, its tests under qemu-user.
sizeconv_build(arm64 TOOLCHAIN aarch64-linux-gnu OPTIONS ${self_contained} OWN_TESTS GROUP arm64 NEEDS aarch64-linux-gnu-g++
  MAKES sizeconv-@VERSION@-Linux-aarch64.tar.gz)
sizeconv_build(arm64-deb TOOLCHAIN aarch64-linux-gnu OPTIONS ${deb} GROUP arm64
  NEEDS aarch64-linux-gnu-g++ dpkg-shlibdeps ${arm64_libraries} MAKES sizeconv_@VERSION@_arm64.deb)
sizeconv_build(arm64-rpm TOOLCHAIN aarch64-linux-gnu OPTIONS ${rpm} GROUP arm64 rpm
  NEEDS aarch64-linux-gnu-g++ rpmbuild MAKES sizeconv-@VERSION@-1.aarch64.rpm)

# Windows x86-64, cross-built with mingw-w64, its tests under wine; the
# installer from the same build.
sizeconv_build(windows TOOLCHAIN mingw-w64-x86_64 OWN_TESTS GROUP windows NEEDS x86_64-w64-mingw32-g++
  MAKES sizeconv-@VERSION@-win64.zip)
sizeconv_target(msi IN windows GROUP msi NEEDS wixl msibuild msiinfo faketime MAKES sizeconv-@VERSION@-win64.msi)

# macOS with zig, for both processors, warnings as errors: compiled and
# linked, not run. The Intel one writes its figures as a macOS older than
# 13.3 must, without std::to_chars.
sizeconv_build(macos-aarch64 TOOLCHAIN zig-aarch64-macos OPTIONS -DSIZECONV_WERROR=ON GROUP macos NEEDS zig)
sizeconv_build(macos-x86_64 TOOLCHAIN zig-x86_64-macos OPTIONS -DSIZECONV_WERROR=ON -DSIZECONV_NO_TO_CHARS=ON
  GROUP macos NEEDS zig)

# The program as built where the library lacks std::to_chars, and the test
# runner with its POSIX fallbacks (fork with setrlimit, pipe and FD_CLOEXEC),
# which no system here needs otherwise: the table, and the long-input tests
# alone and with other systems' answers preloaded (preload.*).
sizeconv_build(no-to-chars OPTIONS -DSIZECONV_NO_TO_CHARS=ON)
sizeconv_build(runner-fallbacks OPTIONS -DSIZECONV_RUNNER_FALLBACKS=ON OWN_TESTS RUNS transcript long_input preload
  GROUP fallbacks UNLESS WIN32)

# The source, for distributions that build from an archive.
sizeconv_archive(source NEEDS git MAKES sizeconv-@VERSION@.tar.gz)
