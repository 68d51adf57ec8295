# shellcheck shell=bash
# Sourced by the package tests and the distcheck: a work folder that goes at
# exit, problem(), which reports a failed check and lets the others go on,
# finish(), which ends the test with the result, expect_run(), a scripted
# run of a program, and step() (tests/step.sh), a step that must succeed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/step.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/step.sh"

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
