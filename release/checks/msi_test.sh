#!/usr/bin/env bash
# Checks the Windows installer under wine, in the test run's
# wine prefix: msiexec installs it; the program, licence and README are in
# Program Files\sizeconv, the Start-menu shortcut runs the program through
# cmd, which pauses after an error and not after a normal end, and Windows
# lists the program to remove it; the installed program runs a row of the
# transcript table, started by the Windows build's own test runner;
# msiexec removes it all again. Every start of wine goes through
# tests/wine.sh: a step that fails says so, with what wine wrote.
#
# Before that, the installer is named as its preset lists it, and its
# properties and summary (name, version, manufacturer, homepage, summary,
# times) are what project(), the packager's settings and LICENSE say.
#
# usage: msi_test.sh WINDOWS_BUILD WINE_PREFIX WINE64
# ctest's environment gives what the fields are checked against
# (package_checks.sh).
set -euo pipefail
windows_build=$1
source "$(dirname "$0")/package_checks.sh"
# shellcheck source=tests/program_face.sh
source "$(dirname "$0")/../../tests/program_face.sh"
# shellcheck source=tests/wine.sh
source "$source_dir/tests/wine.sh"
wine_use "$2" "$3" "$work"

# Wine starts its services with the first program that runs in the prefix
# (the fixture's wine_start, when it ran), and they keep that program's
# output open: this one's goes into files, so that the test's output ends
# when it does.
wine_step "starting wine's services" "$wine64" cmd /c exit

# The Windows build makes the installer (its target msi), by the name its preset lists.
take_packages "$windows_build" '*.msi' built
((${#packages[@]} == 1)) || { echo "the preset lists no .msi, or more than one: ${SIZECONV_PACKAGES-}"; exit 1; }
msi=${packages[0]}
expect_field "the .msi's name" "$(basename "$msi")" "$SIZECONV_NAME-$SIZECONV_VERSION-win64.msi"
# Its properties and summary, each against where it is set; its times the packages'.
properties=$(step "msiinfo export (the properties)" msiinfo export "$msi" Property | tr -d '\r')
summary=$(TZ=UTC0 step "msiinfo suminfo" msiinfo suminfo "$msi")
made=$(TZ=UTC0 date -d "@$(package_epoch)" '+%a %b %e %H:%M:%S %Y')
while IFS='|' read -r what got expected; do
    expect_field "the .msi's $what" "$got" "$expected"
done <<FIELDS
ProductName|$(awk -F'\t' '$1 == "ProductName" { print $2 }' <<<"$properties")|$SIZECONV_NAME
ProductVersion|$(awk -F'\t' '$1 == "ProductVersion" { print $2 }' <<<"$properties")|$SIZECONV_VERSION
Manufacturer|$(awk -F'\t' '$1 == "Manufacturer" { print $2 }' <<<"$properties")|$(licence_holder)
ARPURLINFOABOUT|$(awk -F'\t' '$1 == "ARPURLINFOABOUT" { print $2 }' <<<"$properties")|${SIZECONV_HOMEPAGE:?}
Subject|$(sed -n 's/^Subject: //p' <<<"$summary")|$SIZECONV_NAME $SIZECONV_VERSION
Author|$(sed -n 's/^Author: //p' <<<"$summary")|$(licence_holder)
Comments|$(sed -n 's/^Comments: //p' <<<"$summary")|${SIZECONV_SUMMARY:?}
Created|$(sed -n 's/^Created: //p' <<<"$summary")|$made
Last saved|$(sed -n 's/^Last saved: //p' <<<"$summary")|$made
FIELDS
windows_msi=$(wine_step "winepath (the installer)" "$wine64" winepath -w "$msi")
product=$(step "msiinfo export (the product code)" msiinfo export "$msi" Property | awk '$1 == "ProductCode" { print $2 }' | tr -d '\r')
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
folder=$WINEPREFIX/drive_c/Program\ Files/sizeconv
shortcuts() { find "$WINEPREFIX/drive_c" -name sizeconv.lnk; }
# Whether Windows lists the program to remove it: reg query finds its key
# (status 0) or not (status 1); anything else ends the test.
registered() {
    local status=0
    wine_run "$wine64" reg query "$uninstall_key" >"$work/registered.txt" || status=$?
    if ((status > 1)); then
        cat "$wine_err" >>"$work/registered.txt"
        step_failed "reg query (whether Windows lists the program)" "$status" "0 or 1" "$work/registered.txt" "${wine_ran[@]}"
        exit 1
    fi
    return "$status"
}
# What an installation leaves in the prefix, into `left`: the folder, the
# shortcut, the uninstall entry.
find_traces() {
    left=()
    [[ ! -e $folder ]] || left+=("$folder")
    mapfile -t -O "${#left[@]}" left < <(shortcuts)
    if registered; then
        left+=("$uninstall_key")
    fi
}
# One left by a run that was cut off goes first.
find_traces
if ((${#left[@]})); then
    wine_step "msiexec /x (a copy left by a run that was cut off)" "$wine64" msiexec /x "$windows_msi" /qn || true
    find_traces
fi
((${#left[@]} == 0)) || { echo "cannot start from a prefix without sizeconv: ${left[*]}"; exit 1; }

wine_step "msiexec /i" "$wine64" msiexec /i "$windows_msi" /qn || failed=1

# The files, and nothing else.
listing=$(ls -A "$folder" 2>&1 || true)
echo "installed in C:\\Program Files\\sizeconv:" $listing
[[ $listing == $'LICENSE.txt\nREADME.md\nsizeconv.exe' ]] || problem "Program Files\\sizeconv holds: $listing"
cmp -s "$folder/LICENSE.txt" "$source_dir/LICENSE" || problem "LICENSE.txt is not the licence"
cmp -s "$folder/README.md" "$source_dir/README.md" || problem "README.md is not the README"

# The shortcut: cmd runs the program, in its folder, and pauses only after an error.
lnk=$(shortcuts)
[[ $(wc -l <<<"$lnk") == 1 && -n $lnk ]] || problem "not one shortcut: '$lnk'"
echo "shortcut: ${lnk#"$WINEPREFIX/drive_c/"}"
text=$(strings -a "$lnk"; strings -a -el "$lnk")
# Its target, its working folder and its command line, which the cases below run.
arguments=$(strings -a -el "$lnk" | grep -o '/c .*' || true)
for part in 'C:\windows\system32\cmd.exe' 'C:\Program Files\sizeconv\' '/c ""C:\Program Files\sizeconv\sizeconv.exe" '; do
    grep -qF -- "$part" <<<"$text" || problem "the shortcut lacks '$part'; it holds:"$'\n'"$text"
done
echo "  runs: C:\\windows\\system32\\cmd.exe $arguments"
printf '@echo off\r\ncmd %s\r\n' "$arguments" >"$work/shortcut.cmd"
shortcut=$(wine_step "winepath (the shortcut's command)" "$wine64" winepath -w "$work/shortcut.cmd")
# Each case: input | status | what the console shows | whether it pauses:
# a conversion and the number for leaving, and a word refused.
choice=$(face_conversion bytes kilobytes)
# What it shows is its standard output and its standard error, where wine
# writes too.
while IFS='|' read -r input status shows pauses; do
    printf '%s\n' "$input" >"$work/input"
    result=0
    wine_run --input "$work/input" "$wine64" cmd /c "$shortcut" >"$work/output" || result=$?
    output=$(cat "$work/output" "$wine_err")
    if grep -q 'Press any key' <<<"$output"; then paused=yes; else paused=no; fi
    if ! grep -qF "$shows" <<<"$output" || [[ $result != "$status" || $paused != "$pauses" ]]; then
        problem "the shortcut with '$input': status $result, pauses: $paused; expected $status, $pauses, and '$shows' shown; it showed:"$'\n'"$output"
    fi
done <<CASES
$choice 5000 $(face exit_number)|0|$(face_sentence "$choice" 5000)|no
abc|1|$(face_expected menu abc)|yes
CASES

entry=$(wine_step "reg query (the uninstall entry)" "$wine64" reg query "$uninstall_key" /v DisplayName) || true
grep -q 'sizeconv' <<<"$entry" || problem "no uninstall entry $uninstall_key: $entry"

result=$(wine_step "the installed program's row" "$wine64" "$windows_build/tests/transcript_tests.exe" \
    --program='C:\Program Files\sizeconv\sizeconv.exe' --gtest_filter='*/bytes_to_kilobytes' 2>&1) ||
    problem "the installed program does not run its row: $result"
grep -q '^\[  PASSED  \] 1 test' <<<"$result" || problem "the row did not run: $result"

wine_step "msiexec /x" "$wine64" msiexec /x "$windows_msi" /qn || failed=1
find_traces
((${#left[@]} == 0)) || problem "removing it leaves: ${left[*]}"

finish "msi: installed, checked, ran and removed"
