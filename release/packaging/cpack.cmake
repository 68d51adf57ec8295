# The packages, made by cpack from a package preset of CMakePresets.json: a
# .tar.gz (self-contained with SIZECONV_STATIC_RUNTIME ON), or a .deb or
# .rpm with the distribution's runtime (SIZECONV_DISTRIBUTION_PACKAGE) on
# Linux, a .zip and an .msi for Windows. Every package holds the licence, and
# is the same byte for byte whenever it is made from the same commit. The
# program's install rules, which every package takes, are cmake/install.cmake.
# The changelogs are made here, so only a build that makes a .deb or an .rpm
# reads the whole of CHANGELOG.md.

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
set(packaging ${CMAKE_CURRENT_LIST_DIR})
# The preset the build folder is configured with (every preset that makes
# packages sets it), whose vendor entry in CMakePresets.json lists the
# packages it makes: the package checks take those (release/checks).
set(SIZECONV_PRESET "" CACHE STRING "The preset this build folder is configured with, whose packages the package checks take (cmake --preset sets it)")

if(sizeconv_package STREQUAL "ZIP")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR ${sizeconv_package})
  if(sizeconv_package STREQUAL "RPM")
    # Fedora's places: the licence under /usr/share/licenses (%license), the
    # README as documentation; the changelog goes into the package's header.
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/${PROJECT_NAME})
    install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  elseif(sizeconv_package STREQUAL "DEB")
    # Debian's documentation files: the licence in its machine-readable
    # copyright format, and the changelog in its own format, compressed.
    install(FILES ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${PROJECT_NAME})
    changelog(debian ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog)
    install_compressed(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog ${CMAKE_INSTALL_DOCDIR})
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
if(sizeconv_package STREQUAL "RPM")
  include(${packaging}/rpm.cmake)
endif()
# Time stamps inside the packages come from the last commit unless
# SOURCE_DATE_EPOCH says otherwise; it is read when the packages are made.
configure_file(${packaging}/package_time.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/package_time.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/package_time.cmake)
# The names of the packages each cpack run makes, for the package checks.
set(CPACK_POST_BUILD_SCRIPTS ${packaging}/packages_made.cmake)

# The Windows installer, beside the .zip: `cmake --build . --target msi`.
if(WIN32)
  # The UpgradeCode never changes: it makes a newer version replace an older
  # one. The product code is the version's own, made from it (and the package
  # code is made from the files, in msi.cmake).
  set(msi_upgrade_code 5F0B6F1E-6A3C-4D59-9C41-2D7E8B1A9C30)
  string(UUID msi_product_code NAMESPACE ${msi_upgrade_code} NAME "product ${PROJECT_VERSION}" TYPE SHA1 UPPER)
  set(msi ${CMAKE_CURRENT_BINARY_DIR}/packages/${PROJECT_NAME}-${PROJECT_VERSION}-win64.msi)
  configure_file(${packaging}/msi.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/msi.cmake @ONLY)
  add_custom_target(msi COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_BINARY_DIR}/msi.cmake VERBATIM)
  add_dependencies(msi sizeconv)
endif()
include(CPack)

# The source archive, for distributions that build from one: the commit's
# files as git has them, whatever the working tree holds
# (`cmake --build . --target source_archive`, into packages/ as cpack's are).
find_package(Git QUIET)
if(Git_FOUND)
  set(source_top ${PROJECT_NAME}-${PROJECT_VERSION})
  add_custom_target(source_archive
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packages
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz --prefix=${source_top}/
            --output=${CMAKE_CURRENT_BINARY_DIR}/packages/${source_top}.tar.gz HEAD
    VERBATIM)
endif()
