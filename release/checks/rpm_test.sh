#!/usr/bin/env bash
# Checks the .rpm that cpack made in RPM_BUILD/packages.
#   rpmlint   rpmlint, with the project's configuration (Fedora's rules),
#             finds no error and no warning
#   install   the package's fields, files and requirements are what they
#             should be; installed into a temporary root it runs a row of the
#             transcript table, and removing it leaves nothing behind
#
# usage: rpm_test.sh rpmlint|install RPM_BUILD TRANSCRIPT_RUNNER [EMULATOR WORD...]
# SIZECONV_VERSION names the version whose package is checked.
# A cross build's program runs under the emulator, such as
# "qemu-aarch64 -L /usr/aarch64-linux-gnu".
set -euo pipefail
mode=$1
rpm_build=$2
runner=$3
shift 3
emulator=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/package_checks.sh"

package=$(echo "$rpm_build/packages/sizeconv-${SIZECONV_VERSION:?}"-*.rpm)
[[ -f $package ]] || { echo "no .rpm in $rpm_build/packages: make it first (cpack in $rpm_build)"; exit 1; }
echo "$(basename "$package")"

check_rpmlint() {
    report=$(rpmlint -c "$source_dir/release/packaging/rpmlint.toml" "$package" 2>&1) || true
    echo "$report"
    grep -q ' 0 errors, 0 warnings' <<<"$report" || problem "rpmlint finds errors or warnings"
}

check_install() {
    # The fields Fedora's guidelines ask for, one a line: tag and value.
    version=$(rpm -qp --qf '%{VERSION}' "$package")
    while IFS='|' read -r tag pattern; do
        value=$(rpm -qp --qf "%{$tag}" "$package")
        [[ $value =~ ^($pattern)$ ]] || problem "$tag is '$value', not /$pattern/"
    done <<FIELDS
NAME|sizeconv
ARCH|x86_64|aarch64
LICENSE|MIT
GROUP|Applications/System
URL|https://.+
SUMMARY|Convert data sizes .+
DESCRIPTION|sizeconv converts a quantity of data .+
CHANGELOGNAME|.+<.+@.+> - $version-1
FIELDS
    # The licence is marked as one, the README as documentation.
    flags=$(rpm -qp --qf '[%{FILEFLAGS:fflags} %{FILENAMES}\n]' "$package")
    for entry in 'l /usr/share/licenses/sizeconv/LICENSE' 'd /usr/share/doc/sizeconv/README.md'; do
        grep -qx "$entry" <<<"$flags" || problem "the package lacks '$entry'; it holds:"$'\n'"$flags"
    done
    # Its requirements are those rpm found in the program: the distribution's
    # C library and C++ runtime.
    requires=$(rpm -qpR "$package")
    for library in 'libc\.so\.6\(GLIBC_' 'libstdc\+\+\.so\.6\(GLIBCXX_'; do
        grep -qE "^$library" <<<"$requires" || problem "the package does not require $library; it requires:"$'\n'"$requires"
    done
    # The README tells users the newest versions of each that it needs.
    for symbols in GLIBC_ GLIBCXX_; do
        newest=$(grep -oE "\(${symbols}[0-9.]+\)" <<<"$requires" | tr -d '()' | sort -V | tail -n 1)
        grep -qF "\`$newest\`" "$source_dir/README.md" || problem "README.md does not give the .rpm's need of $newest"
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
