# The test NAME.made: passes where the build NAME, which test_builds makes,
# was made (STAMP, ExternalProject's mark of a finished build, is there), and
# otherwise says in one line what is missing and how to make it. The tests
# that need the build run only after this one passes.
#
# cmake -DNAME=name -DBUILD_DIR=dir -DTOP=dir -DSTAMP=file -P build_made_test.cmake
if(EXISTS "${STAMP}")
  message("${BUILD_DIR} was made")
else()
  message("${BUILD_DIR} was not made: make it with "
    "`cmake --build ${TOP} --target test_builds` (or `make test`), or alone with `cmake --build ${TOP} --target ${NAME}`")
endif()
