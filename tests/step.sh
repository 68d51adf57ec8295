# shellcheck shell=bash
# How a step of a test script that fails says so: which step, the command it
# ran, its status where 0 was expected, and what it wrote. Sourced by
# tests/wine.sh and release/checks/package_checks.sh, which every script that runs
# steps sources.

# step_failed STEP STATUS EXPECTED FILE COMMAND...: says on standard error
# that STEP, the command COMMAND, ended with STATUS where EXPECTED was
# expected, and what it wrote (kept in FILE).
step_failed() {
    local step=$1 status=$2 expected=$3 said=$4
    shift 4
    echo "$step failed: $* ended with status $status (expected $expected); it wrote:" >&2
    if [[ -s $said ]]; then
        cat "$said" >&2
    else
        echo "(nothing)" >&2
    fi
}

# step STEP COMMAND...: runs COMMAND, a step that must succeed, and returns
# its status. Once it has ended, its standard output goes to standard output
# (to be read, or thrown away) and its standard error to standard error; when
# it fails, both go under step_failed's line instead.
step() {
    local name=$1 status=0 out err
    shift
    out=$(mktemp)
    err=$(mktemp)
    "$@" >"$out" 2>"$err" || status=$?
    if ((status == 0)); then
        cat "$out"
        cat "$err" >&2
    else
        cat "$err" >>"$out"
        step_failed "$name" "$status" 0 "$out" "$@"
    fi
    rm -f "$out" "$err"
    return "$status"
}
