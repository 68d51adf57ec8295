# Hardening of the program, on by default: with GCC-like compilers the flags
# Debian builds its packages with, as far as the toolchain takes them; on
# Windows address-space layout randomisation, data execution prevention and
# (with Visual C++) control-flow guard. Every flag goes through a check (see
# flags.cmake).

if(MSVC)
  checked_compile_options(sizeconv PRIVATE /guard:cf /Brepro)
  # /Brepro: no time stamp in the header, so the same source makes the same .exe.
  checked_link_options(sizeconv PRIVATE /DYNAMICBASE /HIGHENTROPYVA /NXCOMPAT /GUARD:CF /Brepro)
  return()
endif()

if(WIN32)
  # No time stamp in the header: the same source makes the same .exe.
  checked_link_options(sizeconv PRIVATE LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat
    LINKER:--no-insert-timestamp)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(CMAKE_CXX_LINK_PIE_SUPPORTED)
  set_target_properties(sizeconv PROPERTIES POSITION_INDEPENDENT_CODE ON)
  sizeconv_note_flag(PIE TRUE)
else()
  # Apple's systems make every program position independent without asking.
  message(STATUS "No position-independent executable: the linker does not take the flag")
  sizeconv_note_flag(PIE FALSE)
endif()

checked_compile_options(sizeconv PRIVATE -fstack-protector-strong -fstack-clash-protection
  "-Wformat -Werror=format-security")
# Control-flow protection is x86's; Arm has branch protection instead.
checked_compile_options(sizeconv PRIVATE FIRST -fcf-protection -mbranch-protection=standard)
# Fortified functions need the optimiser, and a C library that has them: the
# check calls one whose destination size is known and whose length is not.
flag_compiles(fortify "-O2 -D_FORTIFY_SOURCE=2" "#include <cstring>
  int main(int argc, char** argv) { char copy[16]; std::memcpy(copy, argv[0], static_cast<unsigned>(argc)); return copy[0]; }")
if(fortify)
  # Only in optimised builds: a Debug build would warn that it does nothing.
  target_compile_definitions(sizeconv PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
# Every call the program makes that the C library could fortify is proven
# safe when it is compiled, so the program holds no fortified call to show
# for it: the release checks read the flag from the compile commands instead.
set_target_properties(sizeconv PROPERTIES EXPORT_COMPILE_COMMANDS ON)

# Read-only relocations and immediate binding are ELF's. Apple's linker
# rejects -z, while zig's accepts it for Mach-O too, so on Apple's systems it
# is not even tried.
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND NOT APPLE)
  checked_link_options(sizeconv PRIVATE LINKER:-z,relro LINKER:-z,now)
endif()
