# Builds sizeconv for macOS on Intel with zig, from Linux:
#   make row ROW=macos-x86_64      (its row in cmake/builds.cmake)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(sizeconv_zig_target x86_64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
