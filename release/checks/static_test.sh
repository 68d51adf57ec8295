#!/usr/bin/env bash
# The program of the .tar.gz needs nothing from the machine that runs it:
# readelf finds no interpreter and no needed library in it, and finds it a
# position-independent (DYN) program with read-only relocations and
# immediate binding, stripped; and it runs the whole transcript table inside
# an empty root that holds nothing but the program. (hardening-check takes a
# static PIE for a shared library, so these checks stand in for it here.)
#
# usage: static_test.sh TAR_BUILD TRANSCRIPT_RUNNER [EMULATOR WORD...]
# ctest's environment names the preset's packages (package_checks.sh).
# With an emulator (qemu-aarch64 for the arm64 build), the program runs under
# it from outside the root, with no library prefix (-L, QEMU_LD_PREFIX).
# chroot needs root: without it, the run is skipped (status 77) with a line
# saying so, or fails where SIZECONV_ALL_TESTS asks for every test. A build
# that links no static PIE fails, with the reason its configure step found:
# the .tar.gz promises a program that needs nothing.
set -euo pipefail
tar_build=$1
runner=$2
shift 2
emulator=("$@")
source "$(dirname "$0")/package_checks.sh"

if ! grep -qx 'SIZECONV_LINKS_STATIC_PIE:INTERNAL=ON' "$tar_build/CMakeCache.txt"; then
    echo "$tar_build links no static PIE: $(sed -n 's/^SIZECONV_NO_STATIC_PIE_BECAUSE:INTERNAL=//p' "$tar_build/CMakeCache.txt")"
    exit 1
fi

take_packages "$tar_build" '*-Linux-*.tar.gz'
((${#packages[@]} == 1)) || { echo "the preset lists no Linux .tar.gz, or more than one: ${SIZECONV_PACKAGES-}"; exit 1; }
tarball=${packages[0]}
mkdir "$work/tar" "$work/root"
step "unpacking the .tar.gz" tar xzf "$tarball" -C "$work/tar"
program=$(echo "$work"/tar/*/bin/sizeconv)

headers=$(step "readelf (the program's headers)" readelf --file-header --program-headers --dynamic --section-headers --wide "$program")
# Each check: what readelf must (+) or must not (-) show, a regular expression.
while IFS='|' read -r sign pattern meaning; do
    if grep -qE "$pattern" <<<"$headers"; then found=+; else found=-; fi
    if [[ $found != "$sign" ]]; then
        problem "$program: expected $meaning, but readelf $([[ $found == + ]] && echo shows || echo lacks) /$pattern/"
    fi
done <<'CHECKS'
-|INTERP|no interpreter: it loads no C library
-|\(NEEDED\)|no needed library
+|Type: +DYN |position independent, so its address is random
+|GNU_RELRO|read-only relocations
+|\(FLAGS\).*BIND_NOW|immediate binding
-| \.symtab |stripped
CHECKS
if ((failed)); then
    echo "$headers"
    exit 1
fi
echo "readelf: no interpreter, no needed library, DYN, GNU_RELRO, BIND_NOW, stripped"

if ((${#emulator[@]})); then
    cp "$program" "$work/root/sizeconv"
    run=(--program="$work/root/sizeconv" --emulator=env --emulator=-u --emulator=QEMU_LD_PREFIX)
    for word in "${emulator[@]}"; do run+=(--emulator="$word"); done
elif ((EUID == 0)); then
    cp "$program" "$work/root/sizeconv"
    run=(--program=/sizeconv --emulator=chroot --emulator="$work/root")
elif [[ ${SIZECONV_ALL_TESTS-} == ON ]]; then
    echo "the run in an empty root needs chroot, which needs root, and every test is required (SIZECONV_ALL_TESTS=ON)"
    exit 1
else
    echo "the run in an empty root skipped: chroot needs root, which this user is not"
    exit 77
fi
[[ $(find "$work/root" -mindepth 1) == "$work/root/sizeconv" ]] || { echo "the root holds more than the program"; exit 1; }
step "the transcript table in the empty root" "$runner" "${run[@]}" --gtest_brief=1
echo "the program ran the transcript table in a root that holds nothing else"
