#!/usr/bin/env bash
# Checks that the Windows installer does not carry the time it took to make:
# made again with wixl started late, as on a slow machine, it is the same
# byte for byte as the one the build made.
#
# usage: msi_time_test.sh WINDOWS_BUILD
# SIZECONV_VERSION names the version whose package is checked.
set -euo pipefail
windows_build=$1
source "$(dirname "$0")/package_checks.sh"

msi=$windows_build/packages/sizeconv-${SIZECONV_VERSION:?}-win64.msi
[[ -f $msi ]] || { echo "no installer in $windows_build/packages: build its target msi first"; exit 1; }
wixl=$(command -v wixl)
printf '#!/bin/sh\nsleep 1.5\nexec "%s" "$@"\n' "$wixl" >"$work/wixl"
chmod +x "$work/wixl"
step "making the installer again, wixl started 1.5 s late" cmake -Dwixl_path="$work/wixl" -DMSI="$work/late.msi" -P "$windows_build/msi.cmake"
cmp "$msi" "$work/late.msi" ||
    problem "made 1.5 s later, the installer differs:"$'\n'"$(msiinfo suminfo "$msi")"$'\n'"$(msiinfo suminfo "$work/late.msi")"
finish "msi: the same when made slowly"
