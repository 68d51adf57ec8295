#!/usr/bin/env bash
# Runs one preset's workflow (cmake --workflow --preset NAME: configure,
# build, package where it makes packages, test), saying the preset's name as
# it starts, each step as it starts, and its seconds when it ends. Its output goes to
# build-logs/NAME.log; a failure shows it, after the command that runs the
# preset alone. make test runs one of these for each preset, up to JOBS at
# once: cmake runs one workflow at a time and says nothing of its time, and
# no standard tool reports several side by side, hence this script.
#
# usage: release/workflow.sh NAME
set -uo pipefail
cd "$(dirname "$0")/.." || exit
name=$1
log=build-logs/$name.log
mkdir -p build-logs
echo "$name: started"
started=$SECONDS
# Each step is said as it starts; the rest goes to the log alone.
run() {
    local line
    cmake --workflow --preset "$name" 2>&1 | while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        if [[ $line == "Executing workflow step "* ]]; then
            echo "$name: ${line#Executing workflow }"
        fi
    done
    return "${PIPESTATUS[0]}"
}
: >"$log"
if run; then
    echo "$name: passed in $((SECONDS - started)) s"
else
    status=$?
    {
        echo "$name: FAILED after $((SECONDS - started)) s, with status $status; alone: cmake --workflow --preset $name"
        echo "---- $log"
        cat "$log"
        echo "---- end of $name"
    } >&2
    exit "$status"
fi
