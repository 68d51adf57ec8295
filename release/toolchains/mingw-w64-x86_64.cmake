# Cross-builds sizeconv.exe for 64-bit Windows with Debian's mingw-w64:
#   cmake --workflow --preset windows (CMakePresets.json)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The POSIX thread model where Debian offers a choice: GoogleTest, built for
# the tests, needs std::mutex, which the win32 model of GCC 12 lacks.
find_program(SIZECONV_MINGW_GCC NAMES ${triple}-gcc-posix ${triple}-gcc REQUIRED)
find_program(SIZECONV_MINGW_GXX NAMES ${triple}-g++-posix ${triple}-g++ REQUIRED)
set(CMAKE_C_COMPILER ${SIZECONV_MINGW_GCC})
set(CMAKE_CXX_COMPILER ${SIZECONV_MINGW_GXX})

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Runs the Windows programs here, where wine is installed, in a prefix of the
# build's own (the tests start and stop a persistent server in it), through
# tests/wine_server.sh: it sets wine's debug channels, and starts a program
# again when wine failed the start in its own start-up, before the program ran.
# The tests and the package checks take the prefix from SIZECONV_WINE_PREFIX.
# wine64 or wine is found on PATH, or where Debian keeps wine64 off PATH
# (lib/wine under /usr or /usr/local), and its server beside it, or else on
# PATH; SIZECONV_WINE and SIZECONV_WINESERVER name them on any other system.
find_program(SIZECONV_WINE NAMES wine64 wine PATHS /usr/local/lib/wine /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH
  DOC "wine, which runs the Windows programs here")
if(SIZECONV_WINE)
  get_filename_component(wine_folder ${SIZECONV_WINE} DIRECTORY)
  find_program(SIZECONV_WINESERVER wineserver HINTS ${wine_folder} NO_CMAKE_FIND_ROOT_PATH
    DOC "wine's server, which the tests keep running for their Windows programs")
endif()
set(SIZECONV_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
if(SIZECONV_WINE AND SIZECONV_WINESERVER)
  set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../../tests/wine_server.sh run
    ${SIZECONV_WINE_PREFIX} ${SIZECONV_WINE})
endif()
