#!/usr/bin/env bash
# The source archive builds where distributions build it, outside any git
# checkout: unpacked into a temporary folder, it configures with warnings as
# errors, builds, passes its quick tests, and installs with DESTDIR the
# program, the manual page, the README and the licence; the installed program
# converts, and takes the system's shared C and C++ libraries, as a
# distribution's build of it does.
#
# usage: distcheck.sh ARCHIVE
set -euo pipefail
archive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source "$(dirname "$0")/package_checks.sh"
# shellcheck source=tests/program_face.sh
source "$(dirname "$0")/../../tests/program_face.sh"
jobs=$(nproc 2>/dev/null || echo 2)

step "unpacking the archive" tar xzf "$archive" -C "$work"
top=$(basename "$archive" .tar.gz)
source=$work/$top
[[ -f $source/CMakeLists.txt ]] || { echo "the archive has no top folder $top/ with the source"; exit 1; }
if GIT_CEILING_DIRECTORIES=$work git -C "$source" rev-parse --git-dir &>/dev/null; then
    echo "the unpacked source is inside a git checkout"
    exit 1
fi
cd "$source"
step "configuring" cmake -S . -B build -DSIZECONV_WERROR=ON >/dev/null
step "building" cmake --build build -j "$jobs" >/dev/null
step "the quick tests" ctest --test-dir build --no-tests=error -L quick -j "$jobs" | tail -n 3
step "installing" env DESTDIR="$work/root" cmake --install build --prefix /usr/local >/dev/null
installed=$work/root/usr/local
for file in bin/sizeconv share/man/man1/sizeconv.1.gz share/doc/sizeconv/README.md share/doc/sizeconv/LICENSE; do
    [[ -f $installed/$file ]] || problem "not installed: $file"
done
((failed == 0)) || exit 1
choice=$(face_conversion bits bytes)
expect_run "the installed program" "$choice 8192 $(face exit_number)\n" 0 \
    "$(face_prompt "$choice")$(face_sentence "$choice" 8192)" "$installed/bin/sizeconv"
needed=$(step "readelf --dynamic (the installed program)" readelf --dynamic "$installed/bin/sizeconv")
for library in libc.so libstdc++.so; do
    grep -q "(NEEDED).*\[$library" <<<"$needed" || problem "the installed program does not take the shared $library:"$'\n'"$needed"
done
finish "$top: built outside git, quick tests passed, installed the program (on the shared C and C++ libraries), the manual page, the README and the licence"
