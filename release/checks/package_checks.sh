# shellcheck shell=bash
# Sourced by the package tests and the distcheck: a work folder that goes at
# exit, problem(), which reports a failed check and lets the others go on,
# finish(), which ends the test with the result, expect_run(), a scripted
# run of a program, step() (tests/step.sh), a step that must succeed, and
# what the packages' fields are checked against, each read from where it is
# set: the project's name, version and summary (project() in
# CMakeLists.txt, by ctest's environment), the packager's contact and
# homepage (the build's settings), README.md's paragraph, LICENSE, and the
# time the packages must carry.
shopt -s extglob  # the names take_packages matches
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=tests/step.sh
source "$source_dir/tests/step.sh"

failed=0
problem() {
    echo "$@"
    failed=1
}

# finish MESSAGE: fails if any check did, and otherwise says MESSAGE.
finish() {
    if ((failed)); then
        exit 1
    fi
    echo "$@"
}

# expect_run WHAT INPUT STATUS LINE COMMAND...: runs COMMAND with INPUT (a
# printf format: \n ends a line) on standard input; a problem, saying what
# was sent, expected and got, unless it ends with STATUS and exactly one of
# the lines it writes is LINE.
expect_run() {
    local what=$1 input=$2 expected=$3 line=$4 status=0 output
    shift 4
    # shellcheck disable=SC2059  # the input is a format: its \n are line ends
    printf "$input" >"$work/input"
    output=$("$@" <"$work/input" 2>&1) || status=$?
    if [[ $status != "$expected" || $(grep -cxF -- "$line" <<<"$output") != 1 ]]; then
        problem "$what: $* with the input '$input' ended with status $status and wrote:"$'\n'"$output"$'\n'"(expected: status $expected, and the line '$line' once)"
    fi
}

# expect_field WHAT GOT EXPECTED: a problem unless they are the same.
expect_field() {
    [[ $2 == "$3" ]] || problem "$1 is '$2', not '$3'"
}

# take_packages BUILD PATTERN [built]: the packages that BUILD's preset
# lists (SIZECONV_PACKAGES, from its vendor entry in CMakePresets.json) whose
# names match PATTERN, into `packages`, as paths in BUILD/packages. Each must
# be one that cpack made in its last run there (cpack-made.txt, written by
# release/packaging/packages_made.cmake), or, with `built`, for a package
# that the build makes (the .msi), be newer than the program: so none is
# left by an earlier build. Whatever else packages/ holds is no concern of
# the checks.
take_packages() {
    local build=$1 pattern=$2 how=${3-cpack} name program='' made
    packages=()
    [[ -f $build/sizeconv ]] && program=$build/sizeconv
    [[ -f $build/sizeconv.exe ]] && program=$build/sizeconv.exe
    made=$(cat "$build/packages/cpack-made.txt" 2>/dev/null || true)
    for name in ${SIZECONV_PACKAGES:?names no package of the preset}; do
        # shellcheck disable=SC2053  # the pattern is a glob
        [[ $name == $pattern ]] || continue
        if [[ ! -f $build/packages/$name ]]; then
            problem "$build/packages has no $name, which the preset lists: make it first (cpack --preset ${SIZECONV_PRESET-NAME}, or cmake --workflow --preset ${SIZECONV_PRESET-NAME}); it holds: $(cd "$build/packages" 2>/dev/null && echo *)"
        elif [[ $how == cpack ]] && ! grep -qxF "$name" <<<"$made"; then
            problem "$build/packages/$name is left from an earlier build: cpack's last run there made $(xargs <<<"${made:-nothing}") ($build/packages/cpack-made.txt); make it again: cpack --preset ${SIZECONV_PRESET-NAME}"
        elif [[ $how == built && -n $program && $program -nt $build/packages/$name ]]; then
            problem "$build/packages/$name is older than the program $program: it is left from an earlier build (build it again)"
        else
            packages+=("$build/packages/$name")
        fi
    done
    if ((failed)); then
        exit 1
    fi
}

# The time every file and every stamp in a package carries: SOURCE_DATE_EPOCH,
# or else the last commit's, as the packaging takes it.
package_epoch() {
    if [[ -n ${SOURCE_DATE_EPOCH-} ]]; then
        echo "$SOURCE_DATE_EPOCH"
    elif ! git -C "$source_dir" log -1 --format=%ct 2>/dev/null; then
        echo "SOURCE_DATE_EPOCH is not set and $source_dir has no git history: no time for the packages to carry" >&2
        exit 1
    fi
}

# expect_listing_times WHAT LISTING: each entry of LISTING (tar -tv
# --full-time's lines, in UTC) is owned by root and carries the packages' time.
expect_listing_times() {
    local what=$1 listing=$2 expected wrong
    expected=$(TZ=UTC0 date -d "@$(package_epoch)" '+%Y-%m-%d %H:%M:%S')
    wrong=$(awk -v at="$expected" '$4 " " $5 != at || $2 != "root/root"' <<<"$listing")
    [[ -n $listing && -z $wrong ]] || problem "$what: not every entry is root's with the time $expected (SOURCE_DATE_EPOCH, or the last commit's); these are not:"$'\n'"$wrong"
}

# elf_machine PROGRAM deb|rpm: the architecture that PROGRAM is for, in
# Debian's words or in rpm's (and the .tar.gz's).
elf_machine() {
    local machine
    machine=$(readelf --file-header "$1" | sed -n 's/^ *Machine: *//p')
    case $2:$machine in
    deb:*X86-64) echo amd64 ;;
    rpm:*X86-64) echo x86_64 ;;
    deb:AArch64) echo arm64 ;;
    rpm:AArch64) echo aarch64 ;;
    *) echo "unknown ($machine)" ;;
    esac
}

# README.md's opening paragraph, the one that begins with the program's name,
# without Markdown's backquotes: the packages' long description.
readme_paragraph() {
    awk -v name="${SIZECONV_NAME:?} " '
        previous == "" && index($0, name) == 1 { inside = 1 }
        inside && $0 == "" { exit }
        inside { print }
        { previous = $0 }' "$source_dir/README.md" | tr -d '`'
}

# LICENSE's licence, named as rpm and SPDX name it and as Debian does, from
# its title; its holder, from its copyright line; and its text from the
# permission on, as a copyright file holds it.
licence_names() {
    case $(head -n 1 "$source_dir/LICENSE") in
    'MIT License') echo 'MIT Expat' ;;
    *) echo "unknown unknown" ;;
    esac
}
licence_holder() {
    sed -n 's/^Copyright (c) [0-9]* //p' "$source_dir/LICENSE"
}
licence_text() {
    sed -n '/^Permission /,$p' "$source_dir/LICENSE"
}

# The system that makes the released packages, as README.md names it ("built
# on Debian 12"), and whether this is that system (/etc/os-release): the
# needs that README gives are that system's, and a package made on another
# has that system's own.
release_system() {
    { grep -oE 'built on [A-Z][A-Za-z]* [0-9.]+' "$source_dir/README.md" || true; } | head -n 1 | sed 's/^built on //'
}
# this_system [pretty]: "ID VERSION_ID" of the running system, as README's
# name would be in small letters, or its full name.
this_system() {
    (
        # shellcheck disable=SC1091  # the running system's
        [[ -r /etc/os-release ]] && source /etc/os-release
        if [[ ${1-} == pretty ]]; then
            echo "${PRETTY_NAME-unknown}"
        else
            echo "${ID-unknown} ${VERSION_ID-}"
        fi
    )
}
on_release_system() {
    local release
    release=$(release_system)
    [[ -n $release && ${release,,} == "$(this_system)" ]]
}
# says which system the needs are checked for, or a problem where README
# names none.
say_release_system() {
    local release
    release=$(release_system)
    if [[ -z $release ]]; then
        problem "README.md does not say which system the released packages are built on ('built on SYSTEM VERSION')"
    elif on_release_system; then
        echo "the released packages are built on $release (README.md), as here: README's needs must be this package's"
    else
        echo "the released packages are built on $release (README.md); this is $(this_system pretty): this package's needs must be this system's, and README must name each of them"
    fi
}

# readme_needs KIND: the needs column of README.md's row of the package
# whose name ends in KIND (.deb, .rpm).
readme_needs() {
    awk -F' [|] ' -v kind="$1\`" '/^[|]/ && index($2, kind) { sub(/ [|]$/, "", $4); print $4 }' "$source_dir/README.md"
}
