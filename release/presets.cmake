# Reads CMakePresets.json for make test, make packages and CI: the
# configurations there, and for each its vendor entry ("sizeconv": what it
# needs, the packages it makes). CMake has no command that lists a preset's
# vendor data, hence this script.
#
# usage: cmake -P release/presets.cmake               every workflow preset, a line
#                                                     each: "run NAME" where what it
#                                                     needs is here ("run NAME after
#                                                     default" where its vendor entry
#                                                     has afterDefault), else "skip NAME
#                                                     needs WHAT (Debian: PACKAGE), ...",
#                                                     "host NAME SYSTEM" for one that
#                                                     runs on another system only, or,
#                                                     where what it needs is here, "left
#                                                     NAME WHY" for one that make test
#                                                     leaves out (leftOut)
#        cmake -DPACKAGES=ON [-DPRESET=NAME] -P release/presets.cmake
#                                                     the packages of every preset (or
#                                                     of one), "NAME FILE" a line
#        cmake -DWORKFLOW=NAME -P release/presets.cmake
#                                                     the steps of NAME's workflow,
#                                                     "TYPE PRESET" a line, in order
#        cmake -DDEBIAN=ON -P release/presets.cmake  the Debian packages that the
#                                                     file names for what a preset
#                                                     needs, one a line
#        cmake -DSTEPS=NAME -P release/presets.cmake  how NAME makes its packages:
#                                                     "targets T..." (its build
#                                                     preset's, or all), then "cpack"
#                                                     where it has a package preset
# What a preset needs is in its vendor entry, and each need is found the way
# CMake finds it: its tools, programs on PATH or in the tool cache where
# .ci/npm_tools puts what Debian does not package
# (release/toolchains/tool_cache.cmake), by find_program; its emulator,
# which its toolchain file finds, and its needs ("needs"), by a configure
# made as the preset's own is (release/needs/, given the variables that
# `cmake --preset NAME -N` shows). Each one missing is named with the Debian
# package that brings it (the "debian" table of the file's own vendor
# entry). The configure runs only where the tools are here, since it needs
# the preset's compiler.
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${source}/release/toolchains/tool_cache.cmake)
file(READ ${source}/CMakePresets.json presets)

# The version, from the one place it is written.
file(STRINGS ${source}/CMakeLists.txt project REGEX "^project\\(sizeconv VERSION ")
string(REGEX REPLACE "^project\\(sizeconv VERSION ([^ )]+).*" "\\1" VERSION "${project}")

# The Debian package of each tool, emulator and need.
string(JSON debian GET "${presets}" vendor sizeconv debian)

# Sets OUT to THING, followed by the Debian package that brings it.
function(with_package thing out)
  string(JSON package ERROR_VARIABLE none GET "${debian}" "${thing}")
  if(none)
    set(${out} "${thing}" PARENT_SCOPE)
  else()
    set(${out} "${thing} (Debian: ${package})" PARENT_SCOPE)
  endif()
endfunction()

# Sets OUT to what the configure preset NAME needs, of its EMULATOR and
# NEEDS, that a configure made as its own finds missing (release/needs/).
function(configured_needs name emulator needs out)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${name} -N WORKING_DIRECTORY ${source}
    OUTPUT_VARIABLE view ERROR_VARIABLE view RESULT_VARIABLE failed)
  # Its cache variables, "  NAME[:TYPE]="VALUE"" a line, and the environment
  # it sets, the same way, under a line that says which.
  set(variables "")
  set(environment "")
  string(REPLACE ";" "\\;" view "${view}")
  string(REPLACE "\n" ";" lines "${view}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Preset CMake variables:")
      set(section variables)
    elseif(line MATCHES "^Preset environment variables:")
      set(section environment)
    elseif(line MATCHES "^  ([^=]+)=\"(.*)\"$")
      # One argument each, a list (such as the package checks) and all.
      string(REPLACE ";" "\\;" value "${CMAKE_MATCH_2}")
      if(section STREQUAL "variables")
        list(APPEND variables "-D${CMAKE_MATCH_1}=${value}")
      else()
        list(APPEND environment "${CMAKE_MATCH_1}=${value}")
      endif()
    endif()
  endforeach()
  set(work ${work_root}/${name})
  string(REPLACE ";" "\\;" need_list "${needs}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
      ${CMAKE_COMMAND} -S ${source}/release/needs -B ${work} ${variables} -DEMULATOR=${emulator} -DNEEDS=${need_list}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE configure_failed)
  set(missing "")
  if(failed OR configure_failed OR NOT EXISTS ${work}/missing.txt)
    # None of them is known to be here.
    message(NOTICE "${name}: what it needs is not known, since this configure failed:\n${output}")
    set(missing ${emulator} ${needs})
  else()
    file(STRINGS ${work}/missing.txt missing)
  endif()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# Sets OUT to the preset named NAME among the presets of KIND
# (configurePresets, buildPresets, ...), as JSON; empty where there is none.
function(preset_named kind name out)
  set(${out} "" PARENT_SCOPE)
  string(JSON count LENGTH "${presets}" ${kind})
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON preset GET "${presets}" ${kind} ${index})
    string(JSON this GET "${preset}" name)
    if(this STREQUAL name)
      set(${out} "${preset}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Sets OUT to the JSON array of strings ARRAY as a CMake list.
function(json_strings array out)
  set(result "")
  string(JSON length LENGTH "${array}")
  if(length GREATER 0)
    math(EXPR end "${length} - 1")
    foreach(item RANGE ${end})
      string(JSON value GET "${array}" ${item})
      list(APPEND result "${value}")
    endforeach()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Sets OUT to the value at the vendor key KEY of the configure preset NAME:
# a string or a boolean as it is, a list of strings as a CMake list, empty
# where it has none.
function(vendor_list name key out)
  set(result "")
  preset_named(configurePresets ${name} preset)
  if(preset)
    string(JSON items ERROR_VARIABLE absent GET "${preset}" vendor sizeconv ${key})
    string(JSON type ERROR_VARIABLE absent TYPE "${preset}" vendor sizeconv ${key})
    if(type MATCHES "^(STRING|BOOLEAN)$")
      set(result "${items}")
    elseif(NOT absent)
      json_strings("${items}" result)
      list(TRANSFORM result REPLACE "@VERSION@" "${VERSION}")
    endif()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

if(DEBIAN)
  string(JSON count LENGTH "${debian}")
  math(EXPR last "${count} - 1")
  set(packages "")
  foreach(index RANGE ${last})
    string(JSON thing MEMBER "${debian}" ${index})
    string(JSON named GET "${debian}" "${thing}")
    separate_arguments(named UNIX_COMMAND "${named}")
    list(APPEND packages ${named})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(JOIN packages "\n" packages)
  message(NOTICE "${packages}")
  return()
endif()

if(WORKFLOW)
  preset_named(workflowPresets ${WORKFLOW} workflow)
  if(workflow)
    string(JSON length LENGTH "${workflow}" steps)
    math(EXPR end "${length} - 1")
    foreach(step RANGE ${end})
      string(JSON type GET "${workflow}" steps ${step} type)
      string(JSON preset GET "${workflow}" steps ${step} name)
      message(NOTICE "${type} ${preset}")
    endforeach()
  endif()
  return()
endif()

if(STEPS)
  set(targets all)
  preset_named(buildPresets ${STEPS} build)
  if(build)
    string(JSON list ERROR_VARIABLE none GET "${build}" targets)
    if(NOT none)
      json_strings("${list}" targets)
    endif()
  endif()
  preset_named(packagePresets ${STEPS} cpack)
  list(JOIN targets " " targets)
  message(NOTICE "targets ${targets}")
  if(cpack)
    message(NOTICE "cpack")
  endif()
  return()
endif()

# The configures of the needs, in a folder of their own, removed at the end.
set(work_root /tmp)
foreach(variable IN ITEMS TEMP TMPDIR)
  if(NOT "$ENV{${variable}}" STREQUAL "")
    set(work_root "$ENV{${variable}}")
  endif()
endforeach()
string(RANDOM LENGTH 8 suffix)
set(work_root ${work_root}/sizeconv-needs-${suffix})

string(JSON count LENGTH "${presets}" workflowPresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${presets}" workflowPresets ${index} name)
  if(PACKAGES)
    if(PRESET AND NOT PRESET STREQUAL name)
      continue()
    endif()
    vendor_list(${name} packages files)
    foreach(file IN LISTS files)
      message(NOTICE "${name} ${file}")
    endforeach()
    continue()
  endif()
  vendor_list(${name} host host)
  if(host AND NOT host STREQUAL CMAKE_HOST_SYSTEM_NAME)
    message(NOTICE "host ${name} ${host}")
    continue()
  endif()
  vendor_list(${name} tools tools)
  set(missing "")
  foreach(tool IN LISTS tools)
    string(MAKE_C_IDENTIFIER "tool_${tool}" variable)
    find_program(${variable} "${tool}" PATHS ${sizeconv_tool_paths})
    if(NOT ${variable})
      list(APPEND missing "${tool}")
    endif()
  endforeach()
  vendor_list(${name} emulator emulator)
  vendor_list(${name} needs needs)
  if(NOT missing AND (emulator OR needs))
    configured_needs(${name} "${emulator}" "${needs}" missing)
  endif()
  if(missing)
    set(named "")
    foreach(thing IN LISTS missing)
      with_package("${thing}" thing)
      list(APPEND named "${thing}")
    endforeach()
    list(JOIN named ", " missing)
    message(NOTICE "skip ${name} needs ${missing}")
  else()
    vendor_list(${name} leftOut why)
    vendor_list(${name} afterDefault after)
    if(why)
      message(NOTICE "left ${name} ${why}")
    elseif(after)
      message(NOTICE "run ${name} after default")
    else()
      message(NOTICE "run ${name}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${work_root})
