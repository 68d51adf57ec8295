# Run by cpack once it has staged the .rpm's files (CPACK_PRE_BUILD_SCRIPTS):
# every staged file and folder takes the time SOURCE_DATE_EPOCH (set by
# package_time.cmake). rpm keeps each file's own time and only brings a newer
# one down to that time, so a file from the source that is older than the
# last commit, as after a git pull, would make another package.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
if(staged)
  execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged} COMMAND_ERROR_IS_FATAL ANY)
endif()
