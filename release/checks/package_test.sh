#!/usr/bin/env bash
# Checks the packages that cpack made in BUILD/packages (a package preset's
# package step), those its preset lists and no other, each by what it is:
#   contents   each package is named as its preset lists it, and its fields
#              are what project(), the packager's settings and README.md
#              say (name, version, architecture, section, homepage,
#              maintainer, the whole description); it holds what it should,
#              the licence included (LICENSE's text, under its name); every
#              entry carries the packages' time; the packaged program runs;
#              the manual page renders with no warning; the .deb takes the
#              C++ runtime from the distribution, the .tar.gz carries its own
#   lintian    Debian's lintian finds no error and no warning in the .deb
#   needs      the .deb's dependencies are those dpkg-shlibdeps finds in its
#              program here, and README gives them: as they are on the
#              system that README says makes the released packages, by name
#              on any other
#   hardening  hardening-check finds the .deb's program hardened (and its
#              compile commands have _FORTIFY_SOURCE), and the
#              Windows program's header asks for ASLR and DEP (the .tar.gz's
#              static program, which hardening-check takes for a shared
#              library, is checked by static_test.sh)
#
# usage: package_test.sh contents|lintian|hardening|needs BUILD
# ctest's environment gives what the fields are checked against
# (package_checks.sh); a cross build's programs run under the emulator in
# SIZECONV_EMULATOR, such as "qemu-aarch64 -L /usr/aarch64-linux-gnu".
set -euo pipefail
read -ra emulator <<<"${SIZECONV_EMULATOR-}"
mode=$1
build=$2
source "$(dirname "$0")/package_checks.sh"
# shellcheck source=tests/program_face.sh
source "$(dirname "$0")/../../tests/program_face.sh"

# Each package of BUILD, unpacked.
tarball='' deb='' zip=''
take_packages "$build" '*.@(tar.gz|deb|zip)'
for package in "${packages[@]}"; do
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
    echo "the preset lists no .tar.gz, .deb or .zip: ${SIZECONV_PACKAGES-}"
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
    local name
    if [[ -n $tarball ]]; then
        name=$(basename "$tarball")
        expect_entries "$name" "$(tar tzf "$tarball")" \
            bin/sizeconv share/man/man1/sizeconv.1.gz share/doc/sizeconv/LICENSE share/doc/sizeconv/README.md
        expect_field "the .tar.gz's name" "$name" "$SIZECONV_NAME-$SIZECONV_VERSION-Linux-$(elf_machine "$tar_program" rpm).tar.gz"
        expect_field "the .tar.gz's top folder" "$(echo "$work"/tar/*)" "$work/tar/${name%.tar.gz}"
        expect_listing_times "$name" "$(TZ=UTC0 tar tvzf "$tarball" --full-time)"
        cmp -s "$work"/tar/*/share/doc/sizeconv/LICENSE "$source_dir/LICENSE" || problem "$name: its LICENSE is not LICENSE"
        cmp -s "$work"/tar/*/share/doc/sizeconv/README.md "$source_dir/README.md" || problem "$name: its README.md is not README.md"
        # The .tar.gz's program carries its own C++ runtime.
        ! grep -q 'NEEDED.*libstdc++' <<<"$(step "readelf -d (the .tar.gz's program)" readelf -d "$tar_program")" ||
            problem "the .tar.gz's program needs the shared C++ runtime"
        expect_conversion "$tar_program"
    fi
    if [[ -n $deb ]]; then
        expect_entries "$(basename "$deb")" "$(dpkg-deb -c "$deb")" \
            ./usr/bin/sizeconv ./usr/share/man/man1/sizeconv.1.gz \
            ./usr/share/doc/sizeconv/copyright ./usr/share/doc/sizeconv/changelog.gz
        check_deb_fields
        check_deb_times
        check_copyright "$work/deb/usr/share/doc/sizeconv/copyright"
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
        expect_field "the .zip's name" "$(basename "$zip")" "$SIZECONV_NAME-$SIZECONV_VERSION-win64.zip"
        cmp -s "$work"/zip/*/LICENSE "$source_dir/LICENSE" || problem "the .zip's LICENSE is not LICENSE"
    fi
}

# The .deb's control fields, each against where it is set; its name is
# Debian's, made of them.
check_deb_fields() {
    local field value summary
    summary=${SIZECONV_SUMMARY:?}
    while IFS='|' read -r field value; do
        expect_field "the .deb's $field" "$(dpkg-deb -f "$deb" "$field")" "$value"
    done <<FIELDS
Package|$SIZECONV_NAME
Version|$SIZECONV_VERSION
Architecture|$(elf_machine "$deb_program" deb)
Section|utils
Priority|optional
Homepage|${SIZECONV_HOMEPAGE:?}
Maintainer|${SIZECONV_CONTACT:?}
FIELDS
    # Debian's synopsis starts small; the long description's lines are indented.
    expect_field "the .deb's Description" "$(dpkg-deb -f "$deb" Description)" \
        "${summary,}"$'\n'"$(readme_paragraph | sed 's/^$/./; s/^/ /')"
    expect_field "the .deb's name" "$(basename "$deb")" \
        "$(dpkg-deb -f "$deb" Package)_$(dpkg-deb -f "$deb" Version)_$(dpkg-deb -f "$deb" Architecture).deb"
}

# ar_times ARCHIVE: each member of an ar archive (a .deb) and its time, a line each.
ar_times() {
    local offset=8 size header total
    total=$(stat -c %s "$1")
    while ((offset < total)); do
        header=$(head -c $((offset + 60)) "$1" | tail -c 60)
        size=${header:48:10}
        echo "${header:0:16} $((10#${header:16:12}))" | tr -s ' '
        offset=$((offset + 60 + 10#$size + 10#$size % 2))
    done
}

# Every member of the .deb, and every file in its control and data archives,
# carries the packages' time.
check_deb_times() {
    local epoch wrong
    epoch=$(package_epoch)
    wrong=$(ar_times "$deb" | awk -v at="$epoch" '$2 != at')
    [[ -z $wrong ]] || problem "the .deb's members do not carry the time $epoch (SOURCE_DATE_EPOCH, or the last commit's):"$'\n'"$wrong"
    expect_listing_times "the .deb's control archive" "$(dpkg-deb --ctrl-tarfile "$deb" | TZ=UTC0 tar tv --full-time)"
    expect_listing_times "the .deb's data archive" "$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC0 tar tv --full-time)"
}

# check_copyright FILE: Debian's machine-readable copyright file holds
# LICENSE: its holder and year, its licence by Debian's name, and its text.
check_copyright() {
    local file=$1 debian_name
    read -r _ debian_name <<<"$(licence_names)"
    expect_field "the copyright file's Upstream-Name" "$(sed -n 's/^Upstream-Name: //p' "$file")" "$SIZECONV_NAME"
    expect_field "the copyright file's Copyright" "$(sed -n 's/^Copyright: //p' "$file")" \
        "$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")"
    expect_field "the copyright file's licence" "$(sed -n '/^License: /,$p' "$file")" \
        "License: $debian_name"$'\n'"$(licence_text | sed 's/^$/./; s/^/ /')"
}

check_lintian() {
    # Every tag is shown; errors and warnings fail.
    lintian --info --display-info --fail-on error,warning "$deb" || problem "lintian finds errors or warnings in the .deb"
}

check_needs() {
    local depends found readme
    say_release_system
    depends=$(dpkg-deb -f "$deb" Depends)
    # What dpkg-shlibdeps finds in the program, here, in a folder of its own
    # (it wants a debian/control).
    mkdir -p "$work/shlibdeps/debian"
    : >"$work/shlibdeps/debian/control"
    found=$(cd "$work/shlibdeps" && step "dpkg-shlibdeps (the .deb's program)" dpkg-shlibdeps -O "$deb_program")
    expect_field "the .deb's Depends" "$depends" "${found#shlibs:Depends=}"
    readme=$(readme_needs .deb)
    if on_release_system; then
        expect_field "README.md's needs of the .deb" "$readme" "\`$depends\`"
    else
        # The packages named, each version left to the system that builds it.
        names() { tr -d '`' | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort; }
        expect_field "the packages that README.md's needs of the .deb ($readme) name" \
            "$(names <<<"$readme" | xargs)" "$(names <<<"$depends" | xargs)"
    fi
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
