# Reads how a macOS build linked the program, and fails if a flag that only
# ELF linkers or the GNU runtime take reached the link command: zig's linker
# accepts some of them, Apple's rejects them. Also checks that the build made
# a Mach-O program, and with DEFINE, that the program was compiled with it.
#
# usage: cmake -DBUILD=<build folder> [-DDEFINE=NAME] -P link_command_test.cmake
cmake_minimum_required(VERSION 3.25)

# Flags for ELF linkers (and the PE ones of GNU ld), and for the GNU runtime.
set(foreign_flags -z relro now --dynamicbase --nxcompat --high-entropy-va --no-insert-timestamp
  -static-libstdc++ -static-libgcc --as-needed --build-id)

set(link_file ${BUILD}/CMakeFiles/sizeconv.dir/link.txt)
if(NOT EXISTS ${link_file})
  message(FATAL_ERROR "no link command: ${link_file} is missing")
endif()
file(READ ${link_file} command)
string(STRIP "${command}" command)
message(STATUS "link command: ${command}")
if(NOT command MATCHES " -o sizeconv( |$)")
  message(FATAL_ERROR "this is not the link command of sizeconv")
endif()
# The words of the command, with those the compiler driver hands on to the
# linker (-Wl,a,b and -Xlinker a) taken apart.
string(REPLACE "," ";" words "${command}")
string(REPLACE " " ";" words "${words}")
set(found "")
foreach(flag IN LISTS foreign_flags)
  if(flag IN_LIST words)
    list(APPEND found ${flag})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "flags that Apple's linker does not take reached the link command: ${found}")
endif()

# 64-bit Mach-O: cf fa ed fe.
file(READ ${BUILD}/sizeconv magic LIMIT 4 HEX)
if(NOT magic STREQUAL "cffaedfe")
  message(FATAL_ERROR "${BUILD}/sizeconv is not a 64-bit Mach-O program (it starts with ${magic})")
endif()

if(DEFINE)
  file(READ ${BUILD}/CMakeFiles/sizeconv.dir/flags.make flags)
  if(NOT flags MATCHES "-D${DEFINE}( |$|\n)")
    message(FATAL_ERROR "the program was not compiled with ${DEFINE}")
  endif()
endif()
