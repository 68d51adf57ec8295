#!/usr/bin/env bash
# Checks the .rpm that cpack made in RPM_BUILD/packages.
#   rpmlint   rpmlint, with the project's configuration (Fedora's rules),
#             finds no error and no warning
#   install   the package is named as its preset lists it, and its fields
#             are what project(), the packager's settings, README.md and
#             LICENSE say, with the build host and times of a reproducible
#             build; its requirements are those its program's symbols ask
#             for, and README gives them for the release (as on the system
#             that README says makes the released packages, by name on any
#             other); installed into a temporary root it runs a row of the
#             transcript table, and removing it leaves nothing behind
#
# usage: rpm_test.sh rpmlint|install RPM_BUILD TRANSCRIPT_RUNNER [EMULATOR WORD...]
# ctest's environment gives what the fields are checked against
# (package_checks.sh).
# A cross build's program runs under the emulator, such as
# "qemu-aarch64 -L /usr/aarch64-linux-gnu".
set -euo pipefail
mode=$1
rpm_build=$2
runner=$3
shift 3
emulator=("$@")
source "$(dirname "$0")/package_checks.sh"

take_packages "$rpm_build" '*.rpm'
((${#packages[@]} == 1)) || { echo "the preset lists no .rpm, or more than one: ${SIZECONV_PACKAGES-}"; exit 1; }
package=${packages[0]}
echo "$(basename "$package")"

check_rpmlint() {
    report=$(rpmlint -c "$source_dir/release/packaging/rpmlint.toml" "$package" 2>&1) || true
    echo "$report"
    grep -q ' 0 errors, 0 warnings' <<<"$report" || problem "rpmlint finds errors or warnings"
}

check_install() {
    local licence holder epoch program tag value requires found family newest readme
    read -r licence _ <<<"$(licence_names)"
    holder=$(licence_holder)
    epoch=$(package_epoch)
    mkdir "$work/files"
    (cd "$work/files" && rpm2cpio "$package" | step "unpacking the package" cpio -idm --quiet)
    program=$work/files/usr/bin/sizeconv
    # Each field against where it is set, one a line: tag and value. The
    # changelog's newest entry is signed by the packager, for release 1.
    while IFS='|' read -r tag value; do
        expect_field "$tag" "$(rpm -qp --qf "%{$tag}" "$package")" "$value"
    done <<FIELDS
NAME|$SIZECONV_NAME
VERSION|$SIZECONV_VERSION
RELEASE|1
ARCH|$(elf_machine "$program" rpm)
LICENSE|$licence
GROUP|Applications/System
URL|${SIZECONV_HOMEPAGE:?}
VENDOR|$holder
SUMMARY|${SIZECONV_SUMMARY:?}
CHANGELOGNAME|${SIZECONV_CONTACT:?} - $SIZECONV_VERSION-1
BUILDHOST|reproducible
BUILDTIME|$epoch
FIELDS
    expect_field "DESCRIPTION" "$(rpm -qp --qf '%{DESCRIPTION}' "$package")" "$(readme_paragraph)"
    expect_field "the .rpm's name" "$(basename "$package")" "$(rpm -qp --qf '%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}' "$package").rpm"
    # Every file carries the packages' time.
    value=$(rpm -qp --qf '[%{FILEMTIMES} %{FILENAMES}\n]' "$package" | awk -v at="$epoch" '$1 != at')
    [[ -z $value ]] || problem "these files do not carry the time $epoch (SOURCE_DATE_EPOCH, or the last commit's):"$'\n'"$value"
    cmp -s "$work/files/usr/share/licenses/sizeconv/LICENSE" "$source_dir/LICENSE" || problem "the package's licence is not LICENSE"
    # The licence is marked as one, the README as documentation.
    flags=$(rpm -qp --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$package")
    for entry in 'l /usr/share/licenses/sizeconv/LICENSE' 'd /usr/share/doc/sizeconv/README.md'; do
        grep -qx "$entry" <<<"$flags" || problem "the package lacks '$entry'; it holds:"$'\n'"$flags"
    done

    # Its requirements of libraries are what the program's dynamic section
    # and symbol versions ask for, as rpm's generator finds them: each
    # library needed, and each version of one that its symbols take.
    requires=$(rpm -qpR "$package" | grep -E '^[^ (]+\.so[.0-9]*\(' | sort)
    found=$(step "readelf (the program's needs)" readelf --file-header --dynamic --version-info --wide "$program" | awk '
        /^ *Class: *ELF64/ { bits = "(64bit)" }
        /\(NEEDED\)/ { gsub(/[][]/, "", $NF); print $NF "()" bits }
        / File: / { for (i = 1; i < NF; i++) if ($i == "File:") library = $(i + 1) }
        / Name: / && library != "" { print library "(" $3 ")" bits }' | sort -u)
    expect_field "the package's requirements of libraries" "$requires" "$found"
    for library in 'libc\.so\.6\(GLIBC_' 'libstdc\+\+\.so\.6\(GLIBCXX_'; do
        grep -qE "^$library" <<<"$requires" || problem "the package does not require $library; it requires:"$'\n'"$requires"
    done
    # README gives the newest version of the C library and of the C++ runtime
    # that the released package needs: this one's, where this is the system
    # that makes the released packages, and one of each wherever else.
    say_release_system
    readme=$(readme_needs .rpm)
    for family in GLIBC_ GLIBCXX_; do
        newest=$(grep -oE "\(${family}[0-9.]+\)" <<<"$requires" | tr -d '()' | sort -V | tail -n 1)
        if on_release_system; then
            grep -qF "\`$newest\`" <<<"$readme" || problem "README.md does not give the .rpm's need of $newest: it gives $readme"
        else
            grep -qE "\`${family}[0-9.]+\`" <<<"$readme" || problem "README.md gives no ${family} version in the .rpm's needs ($newest here): it gives $readme"
        fi
    done

    # A root with the directories a distribution's filesystem package owns.
    # --nodeps: this Debian machine has no rpm database of its libraries,
    # so rpm cannot see the C library and C++ runtime that are installed.
    root=$work/root
    mkdir -p "$root"/usr/{bin,lib,share/{doc,licenses,man/man1}}
    rpm=(rpm --root "$root" --dbpath /var/lib/rpm)
    step "rpm --initdb (an empty root)" "${rpm[@]}" --initdb
    before=$(cd "$root" && find . -path ./var/lib/rpm -prune -o -print | sort)
    step "installing the package" "${rpm[@]}" -i --nodeps --ignorearch "$package"
    installed=$(step "listing its files" "${rpm[@]}" -ql sizeconv)
    echo "installed:"$'\n'"$installed"
    for file in /usr/bin/sizeconv /usr/share/man/man1/sizeconv.1.gz /usr/share/licenses/sizeconv/LICENSE /usr/share/doc/sizeconv/README.md; do
        grep -qx "$file" <<<"$installed" && [[ -f $root$file ]] || problem "$file is not installed"
    done
    cmp -s "$root/usr/share/licenses/sizeconv/LICENSE" "$source_dir/LICENSE" || problem "the installed licence is not LICENSE"
    run=(--program="$root/usr/bin/sizeconv" --gtest_filter='*/bytes_to_kilobytes')
    for word in "${emulator[@]}"; do run+=(--emulator="$word"); done
    result=$("$runner" "${run[@]}" 2>&1) || problem "the installed program does not run its row: $runner ${run[*]} failed:"$'\n'"$result"
    grep -q '^\[  PASSED  \] 1 test' <<<"$result" || problem "the row did not run: $result"
    step "removing the package" "${rpm[@]}" -e sizeconv
    after=$(cd "$root" && find . -path ./var/lib/rpm -prune -o -print | sort)
    [[ $after == "$before" ]] || problem "removing the package leaves:"$'\n'"$(comm -13 <(echo "$before") <(echo "$after"))"
}

case $mode in
rpmlint) check_rpmlint ;;
install) check_install ;;
*) echo "usage: $0 rpmlint|install RPM_BUILD TRANSCRIPT_RUNNER [EMULATOR WORD...]" >&2; exit 2 ;;
esac
finish "rpm: $mode as expected"
