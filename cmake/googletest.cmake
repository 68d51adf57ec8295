# The GoogleTest the tests are built with, found for this build's compiler,
# flags and system; included by tests/CMakeLists.txt, and by release/needs/
# to tell whether a preset can build its tests. Sets sizeconv_gtest to
#   installed  the installed one (GTest::gtest), where a test program built
#              as this build builds links with it: not one built on
#              libstdc++ for a build on libc++, nor one for another system;
#   source     GoogleTest's source, SIZECONV_GTEST_SOURCE, to be built here
#              with the project's compiler and flags: any checkout of
#              GoogleTest a user names, as this cache variable or as the
#              environment variable of the same name (which reaches every
#              preset that make test runs), or else the one found under a
#              system prefix, in src/googletest (Debian's googletest);
#   nothing    none, with sizeconv_gtest_missing saying why.
set(sizeconv_gtest "")
if(NOT SIZECONV_GTEST_SOURCE)
  find_package(GTest QUIET)
  if(GTest_FOUND)
    # A test that compares strings: it links only where the library's
    # std::string is this build's (libstdc++'s and libc++'s differ).
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LIBRARIES GTest::gtest)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles("#include <gtest/gtest.h>
      #include <string>
      TEST(Link, Strings) { EXPECT_EQ(std::string(\"a\"), std::string(\"a\")); }
      int main(int argc, char** argv) {
        testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
      }" sizeconv_installed_gtest_links)
    unset(CMAKE_REQUIRED_LIBRARIES)
    unset(CMAKE_REQUIRED_QUIET)
    if(sizeconv_installed_gtest_links)
      set(sizeconv_gtest installed)
    endif()
  endif()
  if(NOT sizeconv_gtest)
    # The sources are the build machine's own files, outside any target root.
    find_path(SIZECONV_GTEST_SOURCE NAMES googletest/include/gtest/gtest.h HINTS ENV SIZECONV_GTEST_SOURCE
      PATHS ${CMAKE_SYSTEM_PREFIX_PATH} PATH_SUFFIXES src/googletest NO_CMAKE_FIND_ROOT_PATH
      DOC "GoogleTest's source, to build it with the project's compiler instead of using the installed one")
  endif()
endif()
if(NOT sizeconv_gtest AND SIZECONV_GTEST_SOURCE)
  set(sizeconv_gtest source)
endif()
if(NOT sizeconv_gtest)
  set(build_it "set SIZECONV_GTEST_SOURCE to a checkout of GoogleTest to build it from its source")
  if(GTest_FOUND)
    set(sizeconv_gtest_missing "the installed GoogleTest does not link with this build (made for another compiler, standard library or system), and GoogleTest's source is not found (on Debian: apt-get install googletest); ${build_it}")
  elseif(CMAKE_CROSSCOMPILING)
    set(sizeconv_gtest_missing "no GoogleTest for this system, nor GoogleTest's source (on Debian: apt-get install googletest); ${build_it}")
  else()
    set(sizeconv_gtest_missing "GoogleTest is not installed (on Debian: apt-get install libgtest-dev)")
  endif()
endif()
