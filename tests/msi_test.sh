#!/usr/bin/env bash
# Checks the Windows installer under wine, in the test run's
# wine prefix: msiexec installs it; the program, licence and README are in
# Program Files\sizeconv, the Start-menu shortcut runs the program through
# cmd, which pauses after an error and not after a normal end, and Windows
# lists the program to remove it; the installed program runs a row of the
# transcript table; msiexec removes it all again.
#
# usage: msi_test.sh WINDOWS_BUILD WINE_PREFIX WINE64 TRANSCRIPT_RUNNER
set -euo pipefail
windows_build=$1
export WINEPREFIX=$2 WINEDEBUG=-all
# No menu entries on this machine for the shortcuts wine makes.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
wine64=$3
runner=$4
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$(dirname "$0")/package_checks.sh"

# Wine starts its services with the first program that runs in the prefix,
# and they keep that program's output open: here they get none, so that the
# test's output ends when it does.
"$wine64" cmd /c exit </dev/null &>/dev/null

# The Windows build makes the installer (make test's test_builds).
msi=$(echo "$windows_build"/sizeconv-*-win64.msi)
[[ -f $msi ]] || { echo "no installer in $windows_build: build the target test_builds first"; exit 1; }
windows_msi=$("$wine64" winepath -w "$msi")
product=$(msiinfo export "$msi" Property | awk '$1 == "ProductCode" { print $2 }' | tr -d '\r')
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
folder=$WINEPREFIX/drive_c/Program\ Files/sizeconv
shortcuts() { find "$WINEPREFIX/drive_c" -name sizeconv.lnk; }
# What an installation leaves in the prefix: the folder, the shortcut, the uninstall entry.
traces() {
    [[ ! -e $folder ]] || echo "$folder"
    shortcuts
    "$wine64" reg query "$uninstall_key" &>/dev/null && echo "$uninstall_key" || true
}
# One left by a run that was cut off goes first.
if [[ -n $(traces) ]]; then
    "$wine64" msiexec /x "$windows_msi" /qn || true
fi
[[ -z $(traces) ]] || { echo "cannot start from a prefix without sizeconv: $(traces)"; exit 1; }

"$wine64" msiexec /i "$windows_msi" /qn || problem "msiexec /i failed with status $?"

# The files, and nothing else.
listing=$(cd "$folder" && ls -A)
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
shortcut=$("$wine64" winepath -w "$work/shortcut.cmd")
# Each case: input | status | what the console shows | whether it pauses.
while IFS='|' read -r input status shows pauses; do
    output=$(printf '%s\n' "$input" | "$wine64" cmd /c "$shortcut" 2>&1) && result=0 || result=$?
    grep -qF "$shows" <<<"$output" || problem "the shortcut with '$input' does not show '$shows'"
    if grep -q 'Press any key' <<<"$output"; then paused=yes; else paused=no; fi
    [[ $result == "$status" && $paused == "$pauses" ]] ||
        problem "the shortcut with '$input': status $result, pauses: $paused; expected $status, $pauses"
done <<'CASES'
3 5000 9|0|5000 bytes is 4.88281 kilobytes.|no
abc|1|sizeconv: expected a menu number, got 'abc'|yes
CASES

"$wine64" reg query "$uninstall_key" /v DisplayName | grep -q 'sizeconv' || problem "no uninstall entry $uninstall_key"

result=$("$runner" --windows --program="$folder/sizeconv.exe" --gtest_filter='*/bytes_to_kilobytes' \
    --emulator=env --emulator=WINEPREFIX="$WINEPREFIX" --emulator=WINEDEBUG=-all --emulator="$wine64" 2>&1) ||
    problem "the installed program does not run its row: $result"
grep -q '^\[  PASSED  \] 1 test' <<<"$result" || problem "the row did not run: $result"

"$wine64" msiexec /x "$windows_msi" /qn || problem "msiexec /x failed with status $?"
left=$(traces)
[[ -z $left ]] || problem "removing it leaves: $left"

finish "msi: installed, checked, ran and removed"
