#!/usr/bin/env bash
# Checks that the Windows installer does not carry the time it took to make:
# made again with wixl started late, as on a slow machine, it is the same
# byte for byte as the one the build made.
#
# usage: msi_time_test.sh WINDOWS_BUILD
# ctest's environment names the preset's packages (package_checks.sh).
set -euo pipefail
windows_build=$1
source "$(dirname "$0")/package_checks.sh"

take_packages "$windows_build" '*.msi' built
((${#packages[@]} == 1)) || { echo "the preset lists no .msi, or more than one: ${SIZECONV_PACKAGES-}"; exit 1; }
msi=${packages[0]}
wixl=$(command -v wixl)
printf '#!/bin/sh\nsleep 1.5\nexec "%s" "$@"\n' "$wixl" >"$work/wixl"
chmod +x "$work/wixl"
step "making the installer again, wixl started 1.5 s late" cmake -Dwixl_path="$work/wixl" -DMSI="$work/late.msi" -P "$windows_build/msi.cmake"
cmp "$msi" "$work/late.msi" ||
    problem "made 1.5 s later, the installer differs:"$'\n'"$(msiinfo suminfo "$msi")"$'\n'"$(msiinfo suminfo "$work/late.msi")"
finish "msi: the same when made slowly"
