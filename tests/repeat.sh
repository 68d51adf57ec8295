#!/usr/bin/env bash
# Runs the tests that start servers, tmux or wine, RUNS times over: each run
# runs terminal.* in build/ and, where make test made it, the Windows
# build's windows.terminal.* and package.msi in build-windows/ (with the wine
# fixture that ctest adds for them), both at once and each with ctest -j
# JOBS (default: the cores), as make test runs them. Every run goes on; a run
# with a failed test shows its output. Fails if any run failed. Such a test
# must pass every time: run this before changing one.
#
# With --busy, one busy loop a core (sh -c 'while :; do :; done') keeps the
# machine busy meanwhile, as other work would; the loops end with this
# script, by their process ids.
#
# usage: [JOBS=N] tests/repeat.sh [--busy] RUNS
set -euo pipefail
cd "$(dirname "$0")/.."
busy=false
if [[ ${1-} == --busy ]]; then
    busy=true
    shift
fi
if (($# != 1)) || [[ ! $1 =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [--busy] RUNS" >&2
    exit 2
fi
runs=$1
jobs=${JOBS:-$(nproc)}
# Each build folder, with the tests of it that start a server.
suites=("build|^terminal\\.")
[[ -f build-windows/CTestTestfile.cmake ]] && suites+=("build-windows|^(windows\\.terminal\\..+|package\\.msi)$")

work=$(mktemp -d)
loops=()
finish() {
    if ((${#loops[@]})); then
        kill "${loops[@]}"
    fi
    rm -rf "$work"
}
trap finish EXIT
if $busy; then
    for _ in $(seq "$(nproc)"); do
        sh -c 'while :; do :; done' &
        loops+=($!)
    done
    echo "busy loops, one a core: ${loops[*]}"
fi

echo "the tests, with their fixtures:"
for suite in "${suites[@]}"; do
    ctest --test-dir "${suite%%|*}" -R "${suite#*|}" -N | grep -E '^ +Test +#' ||
        { echo "none in ${suite%%|*}: make test first"; exit 1; }
done
failed=0
started=$SECONDS
for run in $(seq "$runs"); do
    run_started=$SECONDS
    pids=()
    for index in "${!suites[@]}"; do
        suite=${suites[$index]}
        ctest --test-dir "${suite%%|*}" -R "${suite#*|}" -j "$jobs" --no-tests=error --output-on-failure \
            >"$work/run.$index.txt" 2>&1 &
        pids+=($!)
    done
    passed=true
    for pid in "${pids[@]}"; do wait "$pid" || passed=false; done
    if $passed; then
        echo "run $run of $runs: passed ($((SECONDS - run_started)) s)"
    else
        failed=$((failed + 1))
        echo "run $run of $runs: FAILED ($((SECONDS - run_started)) s):"
        cat "$work"/run.*.txt
    fi
done
echo "$((runs - failed)) of $runs runs passed, in $((SECONDS - started)) s$($busy && echo ", with ${#loops[@]} busy loops")"
((failed == 0))
