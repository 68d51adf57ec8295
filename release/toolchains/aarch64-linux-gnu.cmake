# Cross-builds sizeconv for 64-bit Arm Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu):
#   cmake --workflow --preset arm64   (and arm64-deb, arm64-rpm: CMakePresets.json)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Runs the Arm program here, where qemu-user is installed.
find_program(SIZECONV_QEMU qemu-aarch64 NO_CMAKE_FIND_ROOT_PATH)
if(SIZECONV_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SIZECONV_QEMU} -L /usr/${triple})
endif()
