# How the program of the .tar.gz (SIZECONV_STATIC_RUNTIME ON) links what it
# needs. Where the toolchain can, everything goes in, the C library too, as a
# static position-independent program: it needs nothing on the machine that
# runs it, and keeps address-space layout randomisation. CMake's own PIE link
# flag, -pie, comes after the target's link options and would make the
# program dynamic again, so the target keeps the PIE compile flag and links
# with -static-pie in its place. Where the toolchain cannot (no static C
# library, as on macOS, or a sanitizer's runtime), only the C++ runtime goes
# in and the C library stays shared, and the configure step says so.
# Included after hardening.cmake, whose PIE link flag it replaces. (Windows
# always links everything; Apple's systems have no static C library, and
# their C++ runtime is a system library.)

# Whether the program is a static PIE, for the package tests, which read it
# from the build's cache.
set(SIZECONV_LINKS_STATIC_PIE OFF CACHE INTERNAL "the program is a static PIE")
if(WIN32 OR APPLE OR NOT SIZECONV_STATIC_RUNTIME)
  return()
endif()
option(SIZECONV_STATIC_PIE "With SIZECONV_STATIC_RUNTIME, link the C library in too, as a static PIE, where the toolchain can" ON)

if(SIZECONV_STATIC_PIE)
  include(CheckCXXSourceCompiles)
  include(CMakePushCheckState)
  cmake_push_check_state(RESET)
  # Warnings count: a driver that ignores the flag only warns, and a linker
  # that cannot honour it may too.
  set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_COMPILE_OPTIONS_PIE} ${sizeconv_warnings_as_errors}")
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie -Wl,--fatal-warnings)
  # The C++ runtime's streams, as the program uses them, must link in too.
  check_cxx_source_compiles("#include <iostream>
int main() { std::cout << 1.5 << std::endl; return 0; }" sizeconv_links_static_pie)
  cmake_pop_check_state()
  sizeconv_note_flag(-static-pie "${sizeconv_links_static_pie}")
  if(sizeconv_links_static_pie)
    set_property(CACHE SIZECONV_LINKS_STATIC_PIE PROPERTY VALUE ON)
  else()
    message(STATUS "sizeconv takes the C library shared: this toolchain cannot link a static PIE")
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
