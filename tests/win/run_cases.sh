#!/usr/bin/env bash
# Runs the Wine cases of the concerns named, folders of tests/win/cases/
# (README.md, "Cases"). The Windows stage runs every folder there this way;
# run one by hand with the stage's environment to try or update its cases.
set -u
. "$(dirname "$0")/lib.sh"
if [ $# -eq 0 ]; then
    echo "usage: run_cases.sh CONCERN..." >&2
    exit 2
fi
for concern in "$@"; do
    run_cases "$concern"
done
finish
