#!/usr/bin/env bash
# Runs one preset's workflow: the steps that cmake --workflow --preset NAME
# runs (configure, build, package where it makes packages, test), one at a
# time, saying the preset's name as it starts, each step as it starts, and
# its seconds when it ends. Its output goes to build-logs/NAME.log, which
# ends with the line said last. A failure shows the failure first: the
# failed step, the failed tests and what each printed (from ctest's own
# records in the build folder), else the failed step's output; then the
# log's path and the command that runs the preset alone.
#
# make test runs one of these for each preset under make's jobserver (its
# recipe marked +, so that make hands on its job slots): the builds take
# their jobs from it, and so does ctest from CMake 3.29 on. An older ctest
# cannot, so for it this script takes the slots that are free as the tests
# start (without waiting, up to one a test and half of them all) and gives
# them back after; its own slot counts as one. Run alone, it builds and
# tests with JOBS jobs (default: the cores). cmake --workflow says nothing
# of its steps' times, and its ctest cannot be given the slots free as the
# tests start; no standard tool reports several workflows side by side;
# hence this script.
#
# usage: [JOBS=N] release/workflow.sh NAME
set -uo pipefail
cd "$(dirname "$0")/.." || exit
name=$1
log=build-logs/$name.log
mkdir -p build-logs
: >"$log"
started=$SECONDS
mapfile -t steps < <(cmake -DWORKFLOW="$name" -P release/presets.cmake 2>&1)
if ((${#steps[@]} == 0)); then
    echo "$name: FAILED: CMakePresets.json has no workflow preset $name" | tee -a "$log" >&2
    exit 1
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# make's job slots: a pipe's two descriptors (make 4.3), or a named pipe
# (make 4.4), as MAKEFLAGS names them; none when make runs no jobserver or
# did not hand it on.
slots_in='' slots_out=''
if [[ " ${MAKEFLAGS-} " =~ \ --jobserver-(auth|fds)=([^ ]+) ]]; then
    auth=${BASH_REMATCH[2]}
    if [[ $auth == fifo:* && -p ${auth#fifo:} ]]; then
        exec {slots_in}<>"${auth#fifo:}"
        slots_out=$slots_in
    elif [[ $auth =~ ^([0-9]+),([0-9]+)$ ]] &&
        { : <&"${BASH_REMATCH[1]}" && : >&"${BASH_REMATCH[2]}"; } 2>/dev/null; then
        slots_in=${BASH_REMATCH[1]} slots_out=${BASH_REMATCH[2]}
    fi
fi
if [[ -n $slots_in ]]; then
    unset CMAKE_BUILD_PARALLEL_LEVEL
    [[ " $MAKEFLAGS " =~ \ -j([0-9]+)\  ]] && jobs=${BASH_REMATCH[1]}
else
    export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
fi

# ctest for the test preset PRESET.
run_tests() {
    local preset=$1 version tests taken='' slot status
    version=$(ctest --version | sed -n '1s/^ctest version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
    if [[ -z $slots_in ]]; then
        ctest --preset "$preset" -j "$jobs"
    elif read -r major minor <<<"$version" && ((major > 3 || (major == 3 && minor >= 29))); then
        # An empty level: as many as make's slots allow.
        CTEST_PARALLEL_LEVEL='' ctest --preset "$preset"
    else
        # No more than half the slots: they are held until the last test
        # ends, and another preset's tests may start meanwhile.
        tests=$(ctest --preset "$preset" -N | sed -n 's/^Total Tests: //p')
        while ((${#taken} + 1 < ${tests:-1} && ${#taken} + 1 < (jobs + 1) / 2)) &&
            read -r -t 0 -u "$slots_in" && LC_ALL=C IFS= read -r -N 1 -u "$slots_in" slot; do
            taken+=${slot:-+}
        done
        echo "ctest with $((${#taken} + 1)) jobs: the job slots of make's that were free"
        ctest --preset "$preset" -j $((${#taken} + 1))
        status=$?
        [[ -z $taken ]] || printf %s "$taken" >&"$slots_out"
        return "$status"
    fi
}

# What the failed test step's ctest recorded: the failed tests' names, and
# what each printed. Says nothing where ctest recorded no failed test in
# this run (FROM: the seconds since the epoch as it started).
failed_tests() {
    local from=$1 folder records
    folder=$(sed -n 's/^Test project //p' "$log" | tail -n 1)
    records=$folder/Testing/Temporary
    [[ -n $folder && -f $records/LastTestsFailed.log ]] &&
        (($(stat -c %Y "$records/LastTestsFailed.log") >= from)) || return 1
    echo "failed tests: $(cut -d: -f2- "$records/LastTestsFailed.log" | paste -sd ' ')"
    cut -d: -f2- "$records/LastTestsFailed.log" | while IFS= read -r test; do
        echo "---- $test printed:"
        awk -v test="$test" '
            $0 ~ "^[0-9]+/[0-9]+ Test: " && substr($0, index($0, ": ") + 2) == test { found = 1; next }
            found && /^<end of output>$/ { exit }
            found && output { print }
            found && /^-+$/ { output = 1 }' "$records/LastTest.log"
    done
    echo "---- (ctest's record of every test: $records/LastTest.log)"
}

count=${#steps[@]}
echo "$name: started"
for ((step = 1; step <= count; step++)); do
    read -r type preset <<<"${steps[step - 1]}"
    said="step $step of $count: $type preset \"$preset\""
    echo "$name: $said"
    from=$EPOCHSECONDS
    first=$(($(wc -l <"$log") + 1))
    printf 'Executing workflow %s\n\n' "$said" >>"$log"
    case $type in
    configure) cmake --preset "$preset" ;;
    build) cmake --build --preset "$preset" ;;
    package) cpack --preset "$preset" ;;
    test) run_tests "$preset" ;;
    *) echo "a step of a type this script does not know: $type"; false ;;
    esac >>"$log" 2>&1
    status=$?
    if ((status != 0)); then
        {
            echo "$name: FAILED after $((SECONDS - started)) s at $said, with status $status"
            if [[ $type != test ]] || ! failed_tests "$from"; then
                echo "---- what the step printed:"
                tail -n +"$first" "$log"
            fi
            echo "---- $name's whole log: $log"
            echo "---- alone: cmake --workflow --preset $name"
        } >&2
        echo "$name: FAILED after $((SECONDS - started)) s at $said, with status $status" >>"$log"
        exit "$status"
    fi
    echo >>"$log"
done
echo "$name: passed in $((SECONDS - started)) s" | tee -a "$log"
