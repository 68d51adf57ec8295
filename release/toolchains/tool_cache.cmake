# The project's own tool cache, where CI installs with npm what Debian does
# not package: each tool set of .ci/npm/ (its package.json and locked
# package-lock.json) into a folder of the same name, by .ci/npm_tools.
# sizeconv_tool_paths is zig's folder there, searched after PATH, so that a
# plain `make test` finds zig there. Included by release/presets.cmake and by
# the toolchain files that use such a tool. Run as a script
# (`cmake -P release/toolchains/tool_cache.cmake`), it prints the cache's
# folder, for .ci/npm_tools.
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(sizeconv_tool_cache "$ENV{XDG_CACHE_HOME}/sizeconv-tools")
else()
  set(sizeconv_tool_cache "$ENV{HOME}/.cache/sizeconv-tools")
endif()
# zig's npm package, the one its tool set names.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../../.ci/npm/zig/package.json sizeconv_zig_set)
string(JSON sizeconv_zig_package MEMBER "${sizeconv_zig_set}" dependencies 0)
set(sizeconv_tool_paths "${sizeconv_tool_cache}/zig/node_modules/${sizeconv_zig_package}")
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  message(NOTICE "${sizeconv_tool_cache}")
endif()
