# Builds sizeconv for macOS on Apple silicon with zig, from Linux:
#   cmake --workflow --preset macos-aarch64 (CMakePresets.json)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(sizeconv_zig_target aarch64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
