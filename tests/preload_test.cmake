# Runs a test program, all its tests in one run, with a library preloaded
# (LD_PRELOAD), and passes where the program passes and its output shows that
# the library took effect: a loader that ignored it would leave the test
# proving nothing.
#
# usage: cmake -DPROGRAM=path -DLIBRARY=path -DSHOWS=regex -P tests/preload_test.cmake
set(ENV{LD_PRELOAD} "${LIBRARY}")
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status}) with ${LIBRARY} preloaded")
endif()
if(NOT output MATCHES "${SHOWS}")
  message(FATAL_ERROR "${LIBRARY} took no effect: the output does not show '${SHOWS}'")
endif()
