# Run by cpack once it has made the packages (CPACK_POST_BUILD_SCRIPTS), just
# before it copies them into its package folder: writes their names, a line
# each, into cpack-made.txt there, so that the package checks take the
# packages this run made and no other that an earlier build left there.
set(names "")
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${file}" NAME)
  string(APPEND names "${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/cpack-made.txt" "${names}")
