# How the program of the .tar.gz (SIZECONV_STATIC_RUNTIME ON) links what it
# needs. Where the toolchain can, everything goes in, the C library too, as a
# static position-independent program: it needs nothing on the machine that
# runs it, and keeps address-space layout randomisation. CMake's own PIE link
# flag, -pie, comes after the target's link options and would make the
# program dynamic again, so the target keeps the PIE compile flag and links
# with -static-pie in its place. Where the toolchain cannot (no static C
# library, as on macOS, or a sanitizer's runtime), only the C++ runtime goes
# in and the C library stays shared, and the configure step says so; with
# SIZECONV_STATIC_PIE REQUIRED, as the .tar.gz's presets have it, since the
# package promises a program that needs nothing, the configure step stops
# there instead, with the linker's words. Included after hardening.cmake,
# whose PIE link flag it replaces. (Windows always links everything; Apple's
# systems have no static C library, and their C++ runtime is a system
# library.)

# Whether the program is a static PIE, and if not why, for the package
# tests, which read them from the build's cache.
set(SIZECONV_LINKS_STATIC_PIE OFF CACHE INTERNAL "the program is a static PIE")
set(SIZECONV_NO_STATIC_PIE_BECAUSE "SIZECONV_STATIC_RUNTIME is OFF" CACHE INTERNAL "why the program is no static PIE")
if(WIN32 OR APPLE OR NOT SIZECONV_STATIC_RUNTIME)
  return()
endif()
set(SIZECONV_STATIC_PIE ON CACHE STRING
  "With SIZECONV_STATIC_RUNTIME, link the C library in too, as a static PIE: ON where the toolchain can, REQUIRED or the configure stops, OFF")
set_property(CACHE SIZECONV_STATIC_PIE PROPERTY STRINGS ON REQUIRED OFF)
if(NOT SIZECONV_STATIC_PIE MATCHES "^(ON|REQUIRED|OFF)$")
  message(FATAL_ERROR "SIZECONV_STATIC_PIE is '${SIZECONV_STATIC_PIE}': it takes ON, REQUIRED or OFF")
endif()

if(SIZECONV_STATIC_PIE STREQUAL "OFF")
  set_property(CACHE SIZECONV_NO_STATIC_PIE_BECAUSE PROPERTY VALUE "SIZECONV_STATIC_PIE is OFF")
else()
  # Warnings count: a driver that ignores the flag only warns, and a linker
  # that cannot honour it may too. The C++ runtime's streams, as the program
  # uses them, must link in too. A try_compile of its own, not
  # check_cxx_source_compiles, to keep the linker's words for the message.
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/static_pie)
  file(WRITE ${probe}/probe.cpp "#include <iostream>
int main() { std::cout << 1.5 << std::endl; return 0; }\n")
  separate_arguments(probe_flags NATIVE_COMMAND "${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${sizeconv_warnings_as_errors}")
  try_compile(sizeconv_links_static_pie ${probe}/build SOURCES ${probe}/probe.cpp
    COMPILE_DEFINITIONS ${probe_flags}
    LINK_OPTIONS -static-pie -Wl,--fatal-warnings
    CXX_STANDARD 17
    OUTPUT_VARIABLE probe_output)
  sizeconv_note_flag(-static-pie "${sizeconv_links_static_pie}")
  if(sizeconv_links_static_pie)
    set_property(CACHE SIZECONV_LINKS_STATIC_PIE PROPERTY VALUE ON)
  else()
    # The compiler's and the linker's own lines, without the build tool's.
    string(REGEX MATCHALL "[^\n]*(error:|warning:|cannot |undefined reference|unrecognized)[^\n]*" why "${probe_output}")
    list(FILTER why EXCLUDE REGEX "^(gmake|make|ninja)|Error [0-9]")
    list(JOIN why "\n" why)
    if(why STREQUAL "")
      set(why "${probe_output}")
    endif()
    # On one line in the cache, which holds no line ends.
    string(REPLACE "\n" " / " why_line "${why}")
    set_property(CACHE SIZECONV_NO_STATIC_PIE_BECAUSE PROPERTY VALUE "this toolchain cannot link a static PIE: ${why_line}")
    if(SIZECONV_STATIC_PIE STREQUAL "REQUIRED")
      message(FATAL_ERROR "SIZECONV_STATIC_PIE is REQUIRED (the .tar.gz's program must need nothing), but this toolchain cannot link a static PIE:\n${why}")
    endif()
    message(STATUS "sizeconv takes the C library shared: ${SIZECONV_NO_STATIC_PIE_BECAUSE}")
  endif()
endif()

if(SIZECONV_LINKS_STATIC_PIE)
  set_property(TARGET sizeconv PROPERTY POSITION_INDEPENDENT_CODE)
  target_compile_options(sizeconv PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  target_link_options(sizeconv PRIVATE -static-pie)
  message(STATUS "sizeconv is linked as a static PIE: it needs no C library")
else()
  checked_link_options(sizeconv PRIVATE "-static-libstdc++ -static-libgcc")
endif()
