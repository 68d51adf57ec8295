# The part the macOS toolchain files share: zig's C++ compiler and linker
# (zig 0.11, from npm as .ci/npm/zig locks it: .ci/npm_tools zig), which
# build for macOS from Linux with the macOS system headers and libraries zig
# carries. This proves that the program compiles for macOS with warnings as
# errors; zig's linker is not Apple's, and takes flags Apple's rejects.
# Include it after setting sizeconv_zig_target (such as aarch64-macos).
set(CMAKE_SYSTEM_NAME Darwin)

# zig on PATH, or else where .ci/run installs it.
include(${CMAKE_CURRENT_LIST_DIR}/tool_cache.cmake)
find_program(SIZECONV_ZIG zig PATHS ${sizeconv_tool_paths} REQUIRED)
set(CMAKE_CXX_COMPILER ${SIZECONV_ZIG} c++)
set(CMAKE_CXX_COMPILER_TARGET ${sizeconv_zig_target})
# CMake learns the pointer size by linking with -v, which zig refuses.
set(CMAKE_SIZEOF_VOID_P 8)
# zig's archiver, in case anything makes a library.
set(CMAKE_AR ${SIZECONV_ZIG} CACHE FILEPATH "" FORCE)
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> ar qc <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "<CMAKE_AR> ranlib <TARGET>")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
