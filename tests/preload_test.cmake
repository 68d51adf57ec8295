# Runs a test program, all its tests in one run, with a library preloaded
# (LD_PRELOAD), and passes where the program passes and its output shows that
# the library took effect: a loader that ignored it would leave the test
# proving nothing. A library that acts in the programs the test program
# starts, not in the test program, notes that it did in the file named to it
# by SIZECONV_PRELOAD_NOTES, LIBRARY.notes: its lines count as output here.
#
# usage: cmake -DPROGRAM=path -DLIBRARY=path -DSHOWS=regex -P tests/preload_test.cmake
set(notes "${LIBRARY}.notes")
file(REMOVE "${notes}")
set(ENV{LD_PRELOAD} "${LIBRARY}")
set(ENV{SIZECONV_PRELOAD_NOTES} "${notes}")
# GoogleTest's brief output, the failures and skips alone: a failure here
# shows what failed, not the hundreds of cases that passed.
set(ENV{GTEST_BRIEF} 1)
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(EXISTS "${notes}")
  file(STRINGS "${notes}" noted)
endif()
if(noted)
  list(LENGTH noted count)
  list(GET noted 0 first)
  string(APPEND output "${count} notes from the programs started, the first: ${first}")
  message("${count} notes from the programs started (${notes}), the first: ${first}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status}) with ${LIBRARY} preloaded")
endif()
if(NOT output MATCHES "${SHOWS}")
  message(FATAL_ERROR "${LIBRARY} took no effect: the output does not show '${SHOWS}'")
endif()
