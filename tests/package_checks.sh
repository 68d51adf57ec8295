# shellcheck shell=bash
# Sourced by the package tests: a work folder that goes at exit, problem(),
# which reports a failed check and lets the others go on, and finish(),
# which ends the test with the result.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
