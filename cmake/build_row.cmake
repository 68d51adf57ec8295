# Makes one build of cmake/builds.cmake by hand, in build-ROW/, configured
# from its row as the tests configure it (sizeconv_row_arguments): its
# toolchain, its options, and its own tests where the row has them. With
# TEST=ON, runs those tests' quick ones afterwards, as ROW.tests does. A row
# that is a target of another build (msi) is made in that build's folder.
# DIR names another folder; OPTIONS adds options after the row's (bench/run
# measures the .tar.gz's program so, with its C library shared).
#
# usage: cmake -DROW=windows [-DTEST=ON] [-DWERROR=ON] [-DJOBS=2] [-DDIR=folder]
#          [-DOPTIONS=-DNAME=VALUE;...] -P cmake/build_row.cmake
#        (make row ROW=windows [TEST=ON] [WERROR=ON] runs it)
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/builds.cmake)

if(NOT ROW)
  list(JOIN sizeconv_builds " " rows)
  message(FATAL_ERROR "usage: cmake -DROW=NAME [-DTEST=ON] [-DWERROR=ON] [-DJOBS=N] -P cmake/build_row.cmake\n"
    "rows: ${rows}")
endif()
if(NOT ROW IN_LIST sizeconv_builds)
  message(FATAL_ERROR "cmake/builds.cmake has no row named ${ROW}")
endif()
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
if(NOT WERROR)
  set(WERROR OFF)
endif()

set(build ${ROW})
set(target "")
if(build_${ROW}_KIND STREQUAL "target")
  set(build ${build_${ROW}_IN})
  set(target ${ROW})
elseif(NOT build_${ROW}_KIND STREQUAL "build")
  message(FATAL_ERROR "${ROW} is no build: make packages (or make distcheck) makes it")
endif()

sizeconv_missing_tools(missing ${build_${build}_NEEDS} ${build_${target}_NEEDS})
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${ROW} needs what is not installed: ${missing}")
endif()

# Runs a command, stopping at its failure.
function(run)
  execute_process(COMMAND ${ARGV} WORKING_DIRECTORY ${sizeconv_source_dir} RESULT_VARIABLE failed)
  if(failed)
    list(JOIN ARGV " " command)
    message(FATAL_ERROR "${command}: ${failed}")
  endif()
endfunction()

set(folder build-${build})
if(DIR)
  set(folder ${DIR})
endif()
get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${sizeconv_source_dir})
sizeconv_row_arguments(${build} arguments test_arguments WERROR ${WERROR})
list(APPEND arguments ${OPTIONS})
message(STATUS "${folder}: ${arguments}")
run(${CMAKE_COMMAND} -S ${sizeconv_source_dir} -B ${folder} ${arguments})
run(${CMAKE_COMMAND} --build ${folder} -j ${JOBS})
if(target)
  run(${CMAKE_COMMAND} --build ${folder} --target ${target})
endif()

if(TEST)
  if(NOT test_arguments)
    message(FATAL_ERROR "${build} has no tests of its own: its row in cmake/builds.cmake names no OWN_TESTS")
  endif()
  run(${CMAKE_CTEST_COMMAND} --test-dir ${folder} ${test_arguments})
endif()
