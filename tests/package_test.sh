#!/usr/bin/env bash
# Makes the packages and checks them.
#   contents   each package holds what it should, the licence included; the
#              packaged program runs; the manual page renders with no warning;
#              the .deb takes the C++ runtime from the distribution
#   lintian    Debian's lintian finds no error and no warning in the .deb
#   needs      the README names the .deb's dependencies as it has them
#   hardening  hardening-check finds the .deb's program hardened (and its
#              compile commands have _FORTIFY_SOURCE), and the
#              Windows program's header asks for ASLR and DEP (the .tar.gz's
#              static program, which hardening-check takes for a shared
#              library, is checked by static_test.sh)
#
# usage: package_test.sh contents|lintian|hardening|needs TAR_BUILD DEB_BUILD [WINDOWS_BUILD]
# A cross build's programs run under the emulator in SIZECONV_EMULATOR, such
# as "qemu-aarch64 -L /usr/aarch64-linux-gnu".
set -euo pipefail
read -ra emulator <<<"${SIZECONV_EMULATOR-}"
mode=$1
tar_build=$2
deb_build=$3
windows_build=${4-}
source "$(dirname "$0")/package_checks.sh"
# shellcheck source=tests/program_face.sh
source "$(dirname "$0")/program_face.sh"

# Each check makes, and unpacks, only the packages it reads.
make_tar() {
    step "making the .tar.gz" cpack --config "$tar_build/CPackConfig.cmake" -B "$work/packages" >/dev/null
    tarball=$(echo "$work"/packages/sizeconv-*.tar.gz)
    mkdir "$work/tar"
    step "unpacking the .tar.gz" tar xzf "$tarball" -C "$work/tar"
    tar_program=$(echo "$work"/tar/*/bin/sizeconv)
}
make_deb() {
    step "making the .deb" cpack --config "$deb_build/CPackConfig.cmake" -B "$work/packages" >/dev/null
    deb=$(echo "$work"/packages/sizeconv_*.deb)
    mkdir "$work/deb"
    step "unpacking the .deb" dpkg-deb -x "$deb" "$work/deb"
    deb_program=$work/deb/usr/bin/sizeconv
}
make_zip() {
    [[ -n $windows_build ]] || return 0
    step "making the .zip" cpack --config "$windows_build/CPackConfig.cmake" -B "$work/packages" >/dev/null
    zip=$(echo "$work"/packages/sizeconv-*.zip)
    mkdir "$work/zip"
    (cd "$work/zip" && step "unpacking the .zip" cmake -E tar xf "$zip")
}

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

check_contents() {
    expect_entries "$(basename "$tarball")" "$(tar tzf "$tarball")" \
        bin/sizeconv share/man/man1/sizeconv.1.gz share/doc/sizeconv/LICENSE share/doc/sizeconv/README.md
    expect_entries "$(basename "$deb")" "$(dpkg-deb -c "$deb")" \
        ./usr/bin/sizeconv ./usr/share/man/man1/sizeconv.1.gz \
        ./usr/share/doc/sizeconv/copyright ./usr/share/doc/sizeconv/changelog.gz
    [[ $(dpkg-deb -f "$deb" Package) == sizeconv ]] || problem "the .deb's package is not named sizeconv"
    # The .deb's program uses the distribution's C++ runtime; the .tar.gz's carries its own.
    [[ $(dpkg-deb -f "$deb" Depends) == *libstdc++6* ]] || problem "the .deb does not depend on libstdc++6: $(dpkg-deb -f "$deb" Depends)"
    grep -q 'NEEDED.*libstdc++' <<<"$(step "readelf -d (the .deb's program)" readelf -d "$deb_program")" ||
        problem "the .deb's program does not use the shared C++ runtime"
    ! grep -q 'NEEDED.*libstdc++' <<<"$(step "readelf -d (the .tar.gz's program)" readelf -d "$tar_program")" ||
        problem "the .tar.gz's program needs the shared C++ runtime"
    local choice
    choice=$(face_conversion bytes kilobytes)
    for program in "$tar_program" "$deb_program"; do
        expect_run "the packaged program" "$choice 5000 $(face exit_number)\n" 0 \
            "$(face_prompt "$choice")$(face_sentence "$choice" 5000)" "${emulator[@]}" "$program"
    done
    warnings=$(gzip -dc "$work/deb/usr/share/man/man1/sizeconv.1.gz" | groff -t -ww -man -z 2>&1)
    [[ -z $warnings ]] || problem "the manual page renders with warnings: $warnings"
    if [[ -n $windows_build ]]; then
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
    grep -qF "\`$depends\`" "$(dirname "$0")/../README.md" || problem "README.md does not give the .deb's needs: $depends"
}

check_hardening() {
    report=$(hardening-check "$deb_program" || true)
    echo "$report"
    for check in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' 'Immediate binding'; do
        grep -q "^ $check: yes" <<<"$report" || problem "$deb_program: $check is not yes"
    done
    # Fortified functions: the program's every fortifiable call is proven
    # safe when compiled, so none is left to find in it; the flag itself must
    # be in each of its compile commands.
    commands=$(grep -E '"command": .*/src/[a-z_]+\.cpp' "$deb_build/compile_commands.json" || true)
    [[ -n $commands ]] || problem "$deb_build/compile_commands.json holds no compile command of the program"
    if grep -v -- '-D_FORTIFY_SOURCE=2' <<<"$commands"; then
        problem "$deb_program: the commands above compile it without -D_FORTIFY_SOURCE=2"
    fi
    if [[ -n $windows_build ]]; then
        header=$(step "objdump -p (sizeconv.exe)" x86_64-w64-mingw32-objdump -p "$work"/zip/*/sizeconv.exe)
        grep -E '^DllCharacteristics' -A8 <<<"$header"
        for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
            grep -qE "^[[:space:]]+$flag\$" <<<"$header" || problem "sizeconv.exe's header lacks $flag"
        done
    fi
}

case $mode in
contents) make_tar; make_deb; make_zip; check_contents ;;
lintian) make_deb; check_lintian ;;
hardening) make_deb; make_zip; check_hardening ;;
needs) make_deb; check_needs ;;
*) echo "usage: $0 contents|lintian|hardening|needs TAR_BUILD DEB_BUILD [WINDOWS_BUILD]" >&2; exit 2 ;;
esac
finish "packages: $mode as expected"
