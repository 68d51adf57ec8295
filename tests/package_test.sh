#!/usr/bin/env bash
# Makes the packages and checks that each holds what it should: the .tar.gz
# and the .deb the program and its manual page, the Windows .zip the .exe.
# The packaged program must run, and the page must render with no warning.
#
# usage: package_test.sh LINUX_BUILD [WINDOWS_BUILD]
set -euo pipefail
linux_build=$1
windows_build=${2-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
# Checks that the listing $2 of package $1 has an entry ending in each of the rest.
expect_entries() {
    local package=$1 listing=$2 entry
    shift 2
    for entry in "$@"; do
        if ! grep -qE "(^|[ /])${entry//./\\.}\$" <<<"$listing"; then
            echo "$package lacks $entry; it holds:"
            echo "$listing"
            failed=1
        fi
    done
}

cpack --config "$linux_build/CPackConfig.cmake" -B "$work/linux" >/dev/null
tarball=$(echo "$work"/linux/sizeconv-*.tar.gz)
deb=$(echo "$work"/linux/sizeconv_*.deb)
expect_entries "$(basename "$tarball")" "$(tar tzf "$tarball")" bin/sizeconv share/man/man1/sizeconv.1
expect_entries "$(basename "$deb")" "$(dpkg-deb -c "$deb")" ./usr/bin/sizeconv ./usr/share/man/man1/sizeconv.1
if [[ $(dpkg-deb -f "$deb" Package) != sizeconv ]]; then
    echo "the .deb's package is not named sizeconv"
    failed=1
fi

mkdir "$work/unpacked"
tar xzf "$tarball" -C "$work/unpacked"
program=$(echo "$work"/unpacked/*/bin/sizeconv)
page=$(echo "$work"/unpacked/*/share/man/man1/sizeconv.1)
if ! printf '9\n' | "$program" >/dev/null; then
    echo "the packaged program did not end with status 0 on 9"
    failed=1
fi
warnings=$(groff -ww -man -z "$page" 2>&1)
if [[ -n $warnings ]]; then
    echo "the manual page renders with warnings:"
    echo "$warnings"
    failed=1
fi

if [[ -n $windows_build ]]; then
    cpack --config "$windows_build/CPackConfig.cmake" -B "$work/windows" >/dev/null
    zip=$(echo "$work"/windows/sizeconv-*.zip)
    expect_entries "$(basename "$zip")" "$(cd "$work" && cmake -E tar tf "$zip")" sizeconv.exe README.md
fi

if ((failed)); then
    exit 1
fi
echo "packages hold what they should"
