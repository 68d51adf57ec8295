# The .rpm, as Fedora's packaging guidelines ask: summary, description,
# group, URL, a real licence tag, the changelog in the package's header, the
# licence marked %license; its requirements are those rpm's own generator
# finds in the program. Included by cpack.cmake for an .rpm.
set(CPACK_RPM_PACKAGE_SUMMARY "${PROJECT_DESCRIPTION}")  # capitalised, as Fedora's summaries are
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Applications/System)
set(CPACK_RPM_PACKAGE_URL "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_PACKAGE_RELOCATABLE OFF)  # Fedora's packages install where they say
set(CPACK_RPM_USER_FILELIST
  "%license /usr/${CMAKE_INSTALL_DATADIR}/licenses/${PROJECT_NAME}/LICENSE"
  "%doc /usr/${CMAKE_INSTALL_DOCDIR}/README.md")
# Directories the distribution's filesystem package owns.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
# The same package from the same commit: no host name, and the build time and
# every file's time are SOURCE_DATE_EPOCH (set by package_time.cmake).
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")
# And the files' times set to it, not only brought down to it.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/rpm_file_times.cmake)

# The changelog, made from CHANGELOG.md as Debian's is.
changelog(rpm ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm-changelog)
