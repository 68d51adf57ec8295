# Reads CMakePresets.json for make test, make packages and CI: the
# configurations there, and for each its vendor entry ("sizeconv": its
# tools, the packages it makes). CMake has no command that lists a preset's
# vendor data, hence this script.
#
# usage: cmake -P release/presets.cmake               every workflow preset, a line
#                                                     each: "run NAME" where its
#                                                     tools are here ("run NAME after
#                                                     default" where its vendor entry
#                                                     has afterDefault), else "skip NAME
#                                                     needs TOOL, ...", "host NAME
#                                                     SYSTEM" for one that runs on
#                                                     another system only, or, where its
#                                                     tools are here, "left NAME WHY"
#                                                     for one that make test leaves
#                                                     out (leftOut)
#        cmake -DPACKAGES=ON [-DPRESET=NAME] -P release/presets.cmake
#                                                     the packages of every preset (or
#                                                     of one), "NAME FILE" a line
#        cmake -DSTEPS=NAME -P release/presets.cmake  how NAME makes its packages:
#                                                     "targets T..." (its build
#                                                     preset's, or all), then "cpack"
#                                                     where it has a package preset
# A tool is a program, found on PATH or in the tool cache where .ci/run puts
# what Debian does not package (release/toolchains/tool_cache.cmake), or a
# file by its path.
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${source}/release/toolchains/tool_cache.cmake)
file(READ ${source}/CMakePresets.json presets)

# The version, from the one place it is written.
file(STRINGS ${source}/CMakeLists.txt project REGEX "^project\\(sizeconv VERSION ")
string(REGEX REPLACE "^project\\(sizeconv VERSION ([^ )]+).*" "\\1" VERSION "${project}")

# Sets OUT to the value at the vendor key KEY of the configure preset NAME:
# a string or a boolean as it is, a list of strings as a CMake list, empty
# where it has none.
function(vendor_list name key out)
  set(result "")
  string(JSON count LENGTH "${presets}" configurePresets)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON preset GET "${presets}" configurePresets ${index})
    string(JSON this GET "${preset}" name)
    if(this STREQUAL name)
      string(JSON items ERROR_VARIABLE absent GET "${preset}" vendor sizeconv ${key})
      string(JSON type ERROR_VARIABLE absent TYPE "${preset}" vendor sizeconv ${key})
      if(type MATCHES "^(STRING|BOOLEAN)$")
        set(result "${items}")
      elseif(NOT absent)
        string(JSON length LENGTH "${items}")
        if(length GREATER 0)
          math(EXPR end "${length} - 1")
          foreach(item RANGE ${end})
            string(JSON value GET "${items}" ${item})
            string(REPLACE "@VERSION@" "${VERSION}" value "${value}")
            list(APPEND result "${value}")
          endforeach()
        endif()
      endif()
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

if(STEPS)
  set(targets all)
  foreach(kind IN ITEMS buildPresets packagePresets)
    string(JSON count LENGTH "${presets}" ${kind})
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON preset GET "${presets}" ${kind} ${index})
      string(JSON name GET "${preset}" name)
      if(NOT name STREQUAL STEPS)
        continue()
      endif()
      if(kind STREQUAL "packagePresets")
        set(cpack ON)
      else()
        string(JSON list ERROR_VARIABLE none GET "${preset}" targets)
        if(NOT none)
          set(targets "")
          string(JSON length LENGTH "${list}")
          math(EXPR end "${length} - 1")
          foreach(item RANGE ${end})
            string(JSON target GET "${list}" ${item})
            list(APPEND targets ${target})
          endforeach()
        endif()
      endif()
    endforeach()
  endforeach()
  list(JOIN targets " " targets)
  message(NOTICE "targets ${targets}")
  if(cpack)
    message(NOTICE "cpack")
  endif()
  return()
endif()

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
    if(IS_ABSOLUTE "${tool}")
      if(NOT EXISTS "${tool}")
        list(APPEND missing "${tool}")
      endif()
    else()
      string(MAKE_C_IDENTIFIER "tool_${tool}" variable)
      find_program(${variable} "${tool}" PATHS ${sizeconv_tool_paths})
      if(NOT ${variable})
        list(APPEND missing "${tool}")
      endif()
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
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
