# Builds sizeconv for macOS on Intel with zig, from Linux:
#   cmake --workflow --preset macos-x86_64 (CMakePresets.json)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(sizeconv_zig_target x86_64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
