#!/usr/bin/env bash
# The manual page renders with no warning from groff (through tbl, as man
# runs it) and none from mandoc's checker, whose style notes count too.
#
# usage: manual_test.sh PAGE
set -euo pipefail
page=$1
failed=0
for check in "groff -t -ww -man -z" "mandoc -T lint"; do
    # shellcheck disable=SC2086
    said=$($check "$page" 2>&1) || true
    if [[ -n $said ]]; then
        echo "$check finds:"
        echo "$said"
        failed=1
    fi
done
((failed == 0)) && echo "the manual page is clean for groff and mandoc"
exit "$failed"
