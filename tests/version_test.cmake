# The package names in the README, which tell users what to install, name
# this release. (The manual page's header
# is filled in from the project's version when the build is configured.)
#
# usage: cmake -DVERSION=X.Y.Z -DSOURCE=DIR -P version_test.cmake

set(failed FALSE)
# check(FILE PATTERN WHAT): each match of PATTERN, whose first group is a
# version, must be VERSION, and there must be one at least.
function(check file pattern what)
  file(STRINGS ${SOURCE}/${file} lines REGEX "${pattern}")
  set(found 0)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "${pattern}" matches "${line}")
    foreach(match IN LISTS matches)
      string(REGEX REPLACE "${pattern}" "\\1" version "${match}")
      math(EXPR found "${found} + 1")
      if(NOT version STREQUAL VERSION)
        message("${file}: ${what} names ${version}, not ${VERSION}: ${match}")
        set(failed TRUE PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
  if(found EQUAL 0)
    message("${file}: ${what} names no version")
    set(failed TRUE PARENT_SCOPE)
  endif()
  message(STATUS "${file}: ${found} of ${what}")
endfunction()

set(package_name "sizeconv[-_]([0-9]+\\.[0-9]+\\.[0-9]+)[-_.]")
check(README.md "${package_name}" "the package names")
if(failed)
  message(FATAL_ERROR "a document names another version than the project's, ${VERSION}")
endif()
