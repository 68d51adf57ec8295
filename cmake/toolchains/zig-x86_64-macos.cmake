# Builds sizeconv for macOS on Intel with zig, from Linux:
#   cmake -S . -B build/macos-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/zig-x86_64-macos.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(sizeconv_zig_target x86_64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
