# Flags by what the toolchain at hand takes, never by a guess from the
# platform: each compiler flag is tried in a check that runs with warnings as
# errors, so a flag the compiler would only ignore ("argument unused during
# compilation") is left out, and each linker flag by check_linker_flag, with
# warnings as errors too. Configuring prints what was kept and what dropped.
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CMakeCheckCompilerFlagCommonPatterns)

if(MSVC)
  set(sizeconv_warnings_as_errors /WX)
else()
  set(sizeconv_warnings_as_errors -Werror)
endif()
check_compiler_flag_common_patterns(sizeconv_flag_fail_patterns)

# Notes a flag as kept or dropped, for the summary at the end of configuring.
function(sizeconv_note_flag flag kept)
  if(kept)
    set_property(GLOBAL APPEND PROPERTY sizeconv_flags_kept "${flag}")
  else()
    set_property(GLOBAL APPEND PROPERTY sizeconv_flags_dropped "${flag}")
  endif()
endfunction()

# flag_compiles(RESULT FLAGS [SOURCE]): whether SOURCE (by default an empty
# main) compiled with FLAGS, and linked without them, as the program's
# compile options are used, builds with warnings as errors; noted for the
# summary. (A compiler may write objects that only a link with the same flag
# takes: AFL++'s, given -fcf-protection, writes LLVM bitcode.)
function(flag_compiles result flags)
  set(source "int main() { return 0; }")
  if(ARGC GREATER 2)
    set(source "${ARGV2}")
  endif()
  string(MAKE_C_IDENTIFIER "sizeconv_compiles${flags}" check)
  set(CMAKE_REQUIRED_FLAGS "${sizeconv_warnings_as_errors}")
  # The check's compile alone takes these (try_compile's add_definitions).
  separate_arguments(CMAKE_REQUIRED_DEFINITIONS NATIVE_COMMAND "${flags}")
  check_cxx_source_compiles("${source}" ${check} ${sizeconv_flag_fail_patterns})
  sizeconv_note_flag("${flags}" "${${check}}")
  set(${result} ${${check}} PARENT_SCOPE)
endfunction()

# checked_compile_options(TARGET SCOPE [FIRST] FLAG...)
# Adds each FLAG that passes flag_compiles. A FLAG of several words
# ("-Wformat -Werror=format-security") is tried and added as one. FIRST adds
# only the first FLAG that passes: one of several ways to the same end.
function(checked_compile_options target scope)
  cmake_parse_arguments(PARSE_ARGV 2 arg "FIRST" "" "")
  set(found FALSE)
  foreach(flag IN LISTS arg_UNPARSED_ARGUMENTS)
    if(arg_FIRST AND found)
      sizeconv_note_flag("${flag}" FALSE)
      continue()
    endif()
    flag_compiles(found "${flag}")
    if(found)
      separate_arguments(words NATIVE_COMMAND "${flag}")
      target_compile_options(${target} ${scope} ${words})
    endif()
  endforeach()
endfunction()

# checked_link_options(TARGET SCOPE FLAG...)
# Adds each linker FLAG (LINKER: prefixes allowed) that check_linker_flag
# accepts with warnings as errors. A FLAG of several words is one list.
function(checked_link_options target scope)
  foreach(flag IN LISTS ARGN)
    separate_arguments(words NATIVE_COMMAND "${flag}")
    string(MAKE_C_IDENTIFIER "sizeconv_links${flag}" result)
    check_linker_flag(CXX "${sizeconv_warnings_as_errors};${words}" ${result})
    sizeconv_note_flag("${flag}" "${${result}}")
    if(${result})
      target_link_options(${target} ${scope} ${words})
    endif()
  endforeach()
endfunction()

function(sizeconv_report_flags)
  get_property(kept GLOBAL PROPERTY sizeconv_flags_kept)
  get_property(dropped GLOBAL PROPERTY sizeconv_flags_dropped)
  list(JOIN kept ", " kept)
  list(JOIN dropped ", " dropped)
  message(STATUS "Flags kept: ${kept}")
  message(STATUS "Flags dropped: ${dropped}")
endfunction()

# The program's warnings, for its own code and its tests' (not GoogleTest's,
# when that is built from source).
add_library(sizeconv_warnings INTERFACE)
if(MSVC)
  # /Wall would also flood the build with the standard headers' warnings.
  checked_compile_options(sizeconv_warnings INTERFACE /W4 /permissive-)
else()
  checked_compile_options(sizeconv_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast)
endif()
if(SIZECONV_WERROR)
  target_compile_options(sizeconv_warnings INTERFACE ${sizeconv_warnings_as_errors})
  if(MSVC)
    target_link_options(sizeconv_warnings INTERFACE /WX)
  endif()
endif()

# Programs that stand alone on Windows: Visual C++'s runtime linked in (no
# redistributable to install), and with MinGW, native or cross, the C++
# runtime, libgcc and winpthread linked in (no DLLs beside the .exe).
set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
if(MINGW)
  check_linker_flag(CXX "${sizeconv_warnings_as_errors};-static" sizeconv_links_static)
  sizeconv_note_flag(-static "${sizeconv_links_static}")
  if(sizeconv_links_static)
    add_link_options(-static)
  endif()
endif()
