# Builds sizeconv for macOS on Apple silicon with zig, from Linux:
#   cmake -S . -B build/macos-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/zig-aarch64-macos.cmake
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(sizeconv_zig_target aarch64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/zig-macos.cmake)
