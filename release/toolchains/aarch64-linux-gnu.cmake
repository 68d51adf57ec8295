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

# Runs the Arm programs here, where qemu-user is installed: qemu-aarch64 on
# PATH (or its static build), or wherever SIZECONV_QEMU names it, with the
# target's libraries from the cross compiler's root.
find_program(SIZECONV_QEMU NAMES qemu-aarch64 qemu-aarch64-static NO_CMAKE_FIND_ROOT_PATH
  DOC "qemu-user for arm64, which runs the Arm programs here")
if(SIZECONV_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SIZECONV_QEMU} -L /usr/${triple})
endif()
