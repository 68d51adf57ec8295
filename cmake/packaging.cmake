# Install rules and packages: a self-contained .tar.gz (SIZECONV_STATIC_RUNTIME
# ON, the default) or a .deb with the distribution's C++ runtime (OFF) on
# Linux, a .zip for Windows. Every package holds the licence, and is the same
# byte for byte whenever it is made from the same commit.
include(GNUInstallDirs)

# Installs `source` compressed into `destination`, as Debian wants manual
# pages and changelogs: gzip -9n, with no name or time in the header.
function(install_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  add_custom_target(compressed_${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

if(WIN32)
  install(TARGETS sizeconv RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  install(TARGETS sizeconv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Stripped for a package, the program also loses what strip leaves and no
  # one needs: the compilers' names in its .comment section.
  # (ELF programs only, with an objcopy for them: Xcode has none.)
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_OBJCOPY)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/sizeconv\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
  endif()
  install_compressed(doc/sizeconv.1 ${CMAKE_INSTALL_MANDIR}/man1)
  # A .deb on Linux only; a .tar.gz everywhere else.
  if(SIZECONV_STATIC_RUNTIME OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR TGZ)
  else()
    # Debian's documentation files: the licence in its machine-readable
    # copyright format, and the changelog in its own format, compressed.
    install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install_compressed(packaging/changelog ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR DEB)
  endif()
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  # Debian's name for the architecture the program is built for, which a cross
  # build does not share with the machine that makes the package.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
endif()

set(CPACK_PACKAGE_VENDOR "The sizeconv authors")
set(CPACK_PACKAGE_CONTACT "sizeconv maintainers <maintainers@users.noreply.c-seed-02516656.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert data sizes between bits, bytes, kilobytes and megabytes")
set(CPACK_PACKAGE_DESCRIPTION "sizeconv is a small interactive console program. It shows a menu of eight
conversions between bits, bytes, kilobytes and megabytes (binary multiples:
1 byte is 8 bits, 1 kilobyte is 1024 bytes, 1 megabyte is 1024 kilobytes),
asks for a quantity, clears the console and writes one sentence that states
the quantity and its converted value, until a number outside 1 to 8 ends it.
It reads a stream of numbers, so it can be scripted as well as typed at.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Time stamps inside the packages come from the last commit unless
# SOURCE_DATE_EPOCH says otherwise; it is read when the packages are made.
configure_file(cmake/package_time.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/package_time.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/package_time.cmake)
include(CPack)
