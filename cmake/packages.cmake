# Makes every package of cmake/builds.cmake whose tools are here into OUTPUT,
# each build from a Release build of its own in build-packages/NAME/, with
# SHA256SUMS of them all; says which it leaves out, and why. With ONLY, makes
# that row's alone. With LIST, only names the packages the list makes, one a
# line.
#
# CONTACT and HOMEPAGE, where given, are the packager's (SIZECONV_CONTACT and
# SIZECONV_HOMEPAGE in cmake/packaging.cmake).
#
# usage: cmake [-DOUTPUT=packages] [-DJOBS=2] [-DONLY=row] [-DLIST=ON]
#              [-DCONTACT="Name <address>"] [-DHOMEPAGE=url] -P cmake/packages.cmake
cmake_minimum_required(VERSION 3.21)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/builds.cmake)

# The version, from the one place it is written.
file(STRINGS ${source}/CMakeLists.txt project REGEX "^project\\(sizeconv VERSION ")
string(REGEX REPLACE "^project\\(sizeconv VERSION ([^ )]+).*" "\\1" VERSION "${project}")

if(ONLY)
  set(sizeconv_builds ${ONLY})
endif()

# What each row makes, with the version in its names.
foreach(build IN LISTS sizeconv_builds)
  set(files "")
  foreach(file IN LISTS build_${build}_MAKES)
    string(CONFIGURE ${file} file @ONLY)
    list(APPEND files ${file})
  endforeach()
  set(build_${build}_FILES ${files})
endforeach()

if(LIST)
  foreach(build IN LISTS sizeconv_builds)
    foreach(file IN LISTS build_${build}_FILES)
      message(NOTICE ${file})
    endforeach()
  endforeach()
  return()
endif()

if(NOT OUTPUT)
  set(OUTPUT packages)
endif()
get_filename_component(output ${OUTPUT} ABSOLUTE BASE_DIR ${source})
if(NOT JOBS)
  set(JOBS 2)
endif()
set(builds ${source}/build-packages)
file(REMOVE_RECURSE ${output})
file(MAKE_DIRECTORY ${output})

# The same packages whatever the settings of the session that makes them:
# every command runs with umask 022, since tar, rpm and the .deb's ar record
# the modes of the folders and files that the build and cpack make; in UTC,
# since a zip stores its files' times as local time; and in the C locale.
set(ENV{TZ} UTC0)
set(ENV{LC_ALL} C)

# Runs a command, its output kept back and shown only if it fails.
function(quietly)
  execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" quietly ${ARGV}
    WORKING_DIRECTORY ${source} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "${said}\n${ARGV}: ${failed}")
  endif()
endfunction()

set(made "")
foreach(build IN LISTS sizeconv_builds)
  if(NOT build_${build}_FILES)
    continue()
  endif()
  sizeconv_missing_tools(missing ${build_${build}_NEEDS})
  if(build_${build}_KIND STREQUAL "target" AND NOT build_${build}_IN IN_LIST made)
    list(APPEND missing "the ${build_${build}_IN} build")
  endif()
  list(JOIN build_${build}_FILES ", " files)
  if(missing)
    list(JOIN missing ", " missing)
    message(STATUS "no ${files}: needs ${missing}")
    continue()
  endif()
  message(STATUS "making ${files}")
  if(build_${build}_KIND STREQUAL "archive")
    # The commit's files as git has them, whatever the working tree holds.
    list(GET build_${build}_FILES 0 file)
    string(REGEX REPLACE "\\.tar\\.gz$" "" top ${file})
    quietly(git archive --format=tar.gz --prefix=${top}/ --output=${output}/${file} HEAD)
  elseif(build_${build}_KIND STREQUAL "target")
    set(folder ${builds}/${build_${build}_IN})
    quietly(${CMAKE_COMMAND} --build ${folder} --target ${build} -j ${JOBS})
    foreach(file IN LISTS build_${build}_FILES)
      file(COPY ${folder}/${file} DESTINATION ${output})
    endforeach()
  else()
    set(folder ${builds}/${build})
    file(REMOVE_RECURSE ${folder})  # made afresh, as a release is
    sizeconv_row_arguments(${build} arguments unused NO_TESTS)
    foreach(packager IN ITEMS CONTACT HOMEPAGE)
      if(DEFINED ${packager})
        list(APPEND arguments "-DSIZECONV_${packager}=${${packager}}")
      endif()
    endforeach()
    quietly(${CMAKE_COMMAND} -S ${source} -B ${folder} ${arguments})
    quietly(${CMAKE_COMMAND} --build ${folder} -j ${JOBS})
    quietly(cpack --config ${folder}/CPackConfig.cmake -B ${output})
  endif()
  foreach(file IN LISTS build_${build}_FILES)
    if(NOT EXISTS ${output}/${file})
      message(FATAL_ERROR "${build} did not make ${file}")
    endif()
  endforeach()
  list(APPEND made ${build})
endforeach()
file(REMOVE_RECURSE ${output}/_CPack_Packages)

# SHA256SUMS, as sha256sum writes it.
file(GLOB packages RELATIVE ${output} ${output}/*)
list(SORT packages)
set(sums "")
foreach(package IN LISTS packages)
  file(SHA256 ${output}/${package} sum)
  string(APPEND sums "${sum}  ${package}\n")
endforeach()
file(WRITE ${output}/SHA256SUMS "${sums}")
list(LENGTH packages count)
message(STATUS "${count} packages in ${OUTPUT}/, with SHA256SUMS")
