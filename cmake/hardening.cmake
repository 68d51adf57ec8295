# Hardening of the program, on by default: on Linux the flags Debian builds
# its packages with, on Windows address-space layout randomisation and
# data execution prevention.
include(CheckCXXCompilerFlag)

if(WIN32)
  # No time stamp in the header: the same source makes the same .exe.
  target_link_options(sizeconv PRIVATE -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat -Wl,--no-insert-timestamp)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set_target_properties(sizeconv PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(sizeconv PRIVATE -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
# Fortified functions need the optimiser; a Debug build would only warn.
target_compile_definitions(sizeconv PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
# Control-flow protection is x86's; Arm has branch protection instead.
check_cxx_compiler_flag(-fcf-protection sizeconv_has_cf_protection)
check_cxx_compiler_flag(-mbranch-protection=standard sizeconv_has_branch_protection)
if(sizeconv_has_cf_protection)
  target_compile_options(sizeconv PRIVATE -fcf-protection)
elseif(sizeconv_has_branch_protection)
  target_compile_options(sizeconv PRIVATE -mbranch-protection=standard)
endif()
target_link_options(sizeconv PRIVATE -Wl,-z,relro -Wl,-z,now)
