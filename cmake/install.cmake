# The manual page and the install rules: the program, its manual page,
# README.md and LICENSE. What a package adds (a .deb's copyright and
# changelog, an .rpm's licence place) is set by release/packaging/cpack.cmake
# through SIZECONV_DISTRIBUTION_PACKAGE.
include(GNUInstallDirs)
include(cmake/changelog.cmake)

# The manual page, with the project's version and its release's date from
# CHANGELOG.md: installed, packaged and tested from the build folder. The two
# are replaced by name, since configure_file would take a cell of the page's
# table, such as "@4@", for a variable; the page is written only when it
# changes, so that what depends on it is not made again for nothing.
set(sizeconv_manual_page ${PROJECT_BINARY_DIR}/doc/sizeconv.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/sizeconv.1.in)
file(READ ${PROJECT_SOURCE_DIR}/doc/sizeconv.1.in page)
changelog_release_date(release_date)
string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" page "${page}")
string(REPLACE "@RELEASE_DATE@" "${release_date}" page "${page}")
set(written "")
if(EXISTS ${sizeconv_manual_page})
  file(READ ${sizeconv_manual_page} written)
endif()
if(NOT page STREQUAL written)
  file(WRITE ${sizeconv_manual_page} "${page}")
endif()

# What a build with the shared runtime installs and cpack makes on Linux: the
# .deb's or the .rpm's files, or by default those of a build from the source
# (the program, its manual page, README.md and LICENSE) in a .tar.gz.
set(SIZECONV_DISTRIBUTION_PACKAGE TGZ CACHE STRING "What cpack makes with SIZECONV_STATIC_RUNTIME OFF on Linux: TGZ, DEB or RPM")
set_property(CACHE SIZECONV_DISTRIBUTION_PACKAGE PROPERTY STRINGS TGZ DEB RPM)
set(sizeconv_package TGZ)
if(WIN32)
  set(sizeconv_package ZIP)
elseif(NOT SIZECONV_STATIC_RUNTIME AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(sizeconv_package ${SIZECONV_DISTRIBUTION_PACKAGE})
endif()

# Installs `source` compressed into `destination`, as Debian wants manual
# pages and changelogs: gzip -9n, with no name or time in the header.
function(install_compressed source destination)
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
  # Built with the program, so that whatever builds the program can install.
  add_custom_target(compressed_${name} DEPENDS ${copy}.gz)
  add_dependencies(sizeconv compressed_${name})
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

if(WIN32)
  install(TARGETS sizeconv RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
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
  install_compressed(${sizeconv_manual_page} ${CMAKE_INSTALL_MANDIR}/man1)
  if(sizeconv_package STREQUAL "TGZ")
    install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()
