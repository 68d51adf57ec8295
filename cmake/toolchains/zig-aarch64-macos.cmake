# Builds sizeconv for macOS on Apple silicon with zig, from Linux:
#   make row ROW=macos-aarch64     (its row in cmake/builds.cmake)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(sizeconv_zig_target aarch64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
