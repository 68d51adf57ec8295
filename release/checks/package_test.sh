#!/usr/bin/env bash
# Checks the packages that cpack made in BUILD/packages (a package preset's
# package step), each by what it is:
#   contents   each package holds what it should, the licence included; the
#              packaged program runs; the manual page renders with no warning;
#              the .deb takes the C++ runtime from the distribution, the
#              .tar.gz carries its own
#   lintian    Debian's lintian finds no error and no warning in the .deb
#   needs      the README names the .deb's dependencies as it has them
#   hardening  hardening-check finds the .deb's program hardened (and its
#              compile commands have _FORTIFY_SOURCE), and the
#              Windows program's header asks for ASLR and DEP (the .tar.gz's
#              static program, which hardening-check takes for a shared
#              library, is checked by static_test.sh)
#
# usage: package_test.sh contents|lintian|hardening|needs BUILD
# SIZECONV_VERSION names the version whose packages are checked (a build
# folder may keep an older one's); a cross build's programs run under the
# emulator in SIZECONV_EMULATOR, such as "qemu-aarch64 -L /usr/aarch64-linux-gnu".
set -euo pipefail
read -ra emulator <<<"${SIZECONV_EMULATOR-}"
mode=$1
build=$2
source "$(dirname "$0")/package_checks.sh"
# shellcheck source=tests/program_face.sh
source "$(dirname "$0")/../../tests/program_face.sh"

# Each package of BUILD, unpacked.
tarball='' deb='' zip=''
for package in "$build"/packages/sizeconv[-_]"${SIZECONV_VERSION:?}"[-_.]*; do
    case ${package##*/} in
    *-Linux-*.tar.gz)
        tarball=$package
        mkdir "$work/tar"
        step "unpacking the .tar.gz" tar xzf "$tarball" -C "$work/tar"
        tar_program=$(echo "$work"/tar/*/bin/sizeconv) ;;
    *.deb)
        deb=$package
        mkdir "$work/deb"
        step "unpacking the .deb" dpkg-deb -x "$deb" "$work/deb"
        deb_program=$work/deb/usr/bin/sizeconv ;;
    *.zip)
        zip=$package
        mkdir "$work/zip"
        (cd "$work/zip" && step "unpacking the .zip" cmake -E tar xf "$zip") ;;
    esac
done
if [[ -z $tarball$deb$zip ]]; then
    echo "no package in $build/packages: make them first (cpack in $build, or the preset's workflow)"
    exit 1
fi

# Checks that the listing $2 of package $1 has an entry ending in each of the rest.
expect_entries() {
    local package=$1 listing=$2 entry
    shift 2
    for entry in "$@"; do
        if ! grep -qE "(^|[ /])${entry//./\\.}\$" <<<"$listing"; then
            problem "$package lacks $entry; it holds:"
            echo "$listing"
        fi
    done
}

# expect_conversion PROGRAM: PROGRAM converts 5000 bytes to kilobytes and ends.
expect_conversion() {
    local choice
    choice=$(face_conversion bytes kilobytes)
    expect_run "the packaged program" "$choice 5000 $(face exit_number)\n" 0 \
        "$(face_prompt "$choice")$(face_sentence "$choice" 5000)" "${emulator[@]}" "$1"
}

check_contents() {
    if [[ -n $tarball ]]; then
        expect_entries "$(basename "$tarball")" "$(tar tzf "$tarball")" \
            bin/sizeconv share/man/man1/sizeconv.1.gz share/doc/sizeconv/LICENSE share/doc/sizeconv/README.md
        # The .tar.gz's program carries its own C++ runtime.
        ! grep -q 'NEEDED.*libstdc++' <<<"$(step "readelf -d (the .tar.gz's program)" readelf -d "$tar_program")" ||
            problem "the .tar.gz's program needs the shared C++ runtime"
        expect_conversion "$tar_program"
    fi
    if [[ -n $deb ]]; then
        expect_entries "$(basename "$deb")" "$(dpkg-deb -c "$deb")" \
            ./usr/bin/sizeconv ./usr/share/man/man1/sizeconv.1.gz \
            ./usr/share/doc/sizeconv/copyright ./usr/share/doc/sizeconv/changelog.gz
        [[ $(dpkg-deb -f "$deb" Package) == sizeconv ]] || problem "the .deb's package is not named sizeconv"
        # The .deb's program uses the distribution's C++ runtime.
        [[ $(dpkg-deb -f "$deb" Depends) == *libstdc++6* ]] || problem "the .deb does not depend on libstdc++6: $(dpkg-deb -f "$deb" Depends)"
        grep -q 'NEEDED.*libstdc++' <<<"$(step "readelf -d (the .deb's program)" readelf -d "$deb_program")" ||
            problem "the .deb's program does not use the shared C++ runtime"
        expect_conversion "$deb_program"
        warnings=$(gzip -dc "$work/deb/usr/share/man/man1/sizeconv.1.gz" | groff -t -ww -man -z 2>&1)
        [[ -z $warnings ]] || problem "the manual page renders with warnings: $warnings"
    fi
    if [[ -n $zip ]]; then
        expect_entries "$(basename "$zip")" "$(cmake -E tar tf "$zip")" sizeconv.exe README.md LICENSE
    fi
}

check_lintian() {
    # Every tag is shown; errors and warnings fail.
    lintian --info --display-info --fail-on error,warning "$deb" || problem "lintian finds errors or warnings in the .deb"
}

check_needs() {
    # The README tells users what the released .deb needs, as the package says it.
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -qF "\`$depends\`" "$(dirname "$0")/../../README.md" || problem "README.md does not give the .deb's needs: $depends"
}

check_hardening() {
    check_windows_header
    [[ -n $deb ]] || return 0
    report=$(hardening-check "$deb_program" || true)
    echo "$report"
    for check in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' 'Immediate binding'; do
        grep -q "^ $check: yes" <<<"$report" || problem "$deb_program: $check is not yes"
    done
    # Fortified functions: the program's every fortifiable call is proven
    # safe when compiled, so none is left to find in it; the flag itself must
    # be in each of its compile commands.
    commands=$(grep -E '"command": .*/src/[a-z_]+\.cpp' "$build/compile_commands.json" || true)
    [[ -n $commands ]] || problem "$build/compile_commands.json holds no compile command of the program"
    if grep -v -- '-D_FORTIFY_SOURCE=2' <<<"$commands"; then
        problem "$deb_program: the commands above compile it without -D_FORTIFY_SOURCE=2"
    fi
}

check_windows_header() {
    [[ -n $zip ]] || return 0
    header=$(step "objdump -p (sizeconv.exe)" x86_64-w64-mingw32-objdump -p "$work"/zip/*/sizeconv.exe)
    grep -E '^DllCharacteristics' -A8 <<<"$header"
    for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
        grep -qE "^[[:space:]]+$flag\$" <<<"$header" || problem "sizeconv.exe's header lacks $flag"
    done
}

case $mode in
contents | lintian | hardening | needs) "check_$mode" ;;
*) echo "usage: $0 contents|lintian|hardening|needs BUILD" >&2; exit 2 ;;
esac
finish "packages: $mode as expected"
