# Install rules and packages: a .tar.gz (self-contained with
# SIZECONV_STATIC_RUNTIME ON), or a .deb or .rpm with the distribution's
# runtime (SIZECONV_DISTRIBUTION_PACKAGE) on Linux, a .zip for Windows. Every
# package holds the licence, and is the same byte for byte whenever it is
# made from the same commit.
include(GNUInstallDirs)

# Who makes the packages, in every package and changelog. The contact (a
# .deb's Maintainer, the changelogs' signatures) and the homepage are the
# packager's to set: make packages CONTACT='Name <address>' HOMEPAGE=url.
# The defaults only fill the fields that a package must have; they are on a
# reserved domain, which no mail reaches, so no document names them.
set(CPACK_PACKAGE_VENDOR "The sizeconv authors")
set(SIZECONV_CONTACT "sizeconv maintainers <maintainers@users.noreply.c-seed-02516656.example>" CACHE STRING
  "Who makes the packages, as 'Name <address>'")
set(SIZECONV_HOMEPAGE "https://c-seed-02516656.example/sizeconv" CACHE STRING "The packages' homepage")
set(CPACK_PACKAGE_CONTACT "${SIZECONV_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${SIZECONV_HOMEPAGE}")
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
  install_compressed(${sizeconv_manual_page} ${CMAKE_INSTALL_MANDIR}/man1)
  # A .deb or an .rpm on Linux only; a .tar.gz everywhere else.
  if(SIZECONV_STATIC_RUNTIME OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR SIZECONV_DISTRIBUTION_PACKAGE STREQUAL "TGZ")
    install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR TGZ)
  elseif(SIZECONV_DISTRIBUTION_PACKAGE STREQUAL "RPM")
    # Fedora's places: the licence under /usr/share/licenses (%license), the
    # README as documentation; the changelog goes into the package's header.
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/${PROJECT_NAME})
    install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR RPM)
  else()
    # Debian's documentation files: the licence in its machine-readable
    # copyright format, and the changelog in its own format, compressed.
    install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})
    changelog(debian ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog)
    install_compressed(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog ${CMAKE_INSTALL_DOCDIR})
    set(CPACK_GENERATOR DEB)
  endif()
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  # Debian's and rpm's names for the architecture the program is built for,
  # which a cross build does not share with the machine that makes the package.
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
endif()

# The summary is the project's description (Debian's synopsis starts small),
# and the long description README.md's opening paragraph, the one that
# begins with the program's name, without Markdown's backquotes.
string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 first)
string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 rest)
string(TOLOWER "${first}" first)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${first}${rest}")
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
if(NOT readme MATCHES "\n\n(${PROJECT_NAME} [^\n]*(\n[^\n]+)*)")
  message(FATAL_ERROR "README.md has no paragraph that begins with '${PROJECT_NAME} ', for the packages' description")
endif()
string(REPLACE "`" "" CPACK_PACKAGE_DESCRIPTION "${CMAKE_MATCH_1}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(${CMAKE_CURRENT_LIST_DIR}/rpm.cmake)
# Time stamps inside the packages come from the last commit unless
# SOURCE_DATE_EPOCH says otherwise; it is read when the packages are made.
configure_file(cmake/package_time.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/package_time.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/package_time.cmake)

# The Windows installer, beside the .zip: `cmake --build . --target msi`.
if(WIN32)
  # The UpgradeCode never changes: it makes a newer version replace an older
  # one. The product code is the version's own, made from it (and the package
  # code is made from the files, in msi.cmake).
  set(msi_upgrade_code 5F0B6F1E-6A3C-4D59-9C41-2D7E8B1A9C30)
  string(UUID msi_product_code NAMESPACE ${msi_upgrade_code} NAME "product ${PROJECT_VERSION}" TYPE SHA1 UPPER)
  set(msi ${CMAKE_CURRENT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-win64.msi)
  configure_file(cmake/msi.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/msi.cmake @ONLY)
  add_custom_target(msi COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_BINARY_DIR}/msi.cmake VERBATIM)
  add_dependencies(msi sizeconv)
endif()
include(CPack)
