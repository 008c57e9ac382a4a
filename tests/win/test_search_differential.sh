#!/usr/bin/env bash
# The lint's pattern automaton agrees with the pattern library's search in the
# Windows build (Windows traits, code page 932): random patterns times random
# entries, 0 differences (quorvex-search-differential.exe, the same check the
# native unit tests run with the project's cp932 traits).
set -uo pipefail
. "$(dirname "$0")/lib.sh"

exe=$QUORVEX_WIN_BUILD/quorvex-search-differential.exe
if [ ! -f "$exe" ]; then
    echo "FAIL search differential: $exe is not built"
    exit 1
fi
dir=$(scratch_dir search_differential)
WIN_RUN_SECONDS=600 win_run "$dir" "$exe" >"$dir/out.txt"
status=$?
out=$(tr -d '\r' <"$dir/out.txt")
echo "$out" | head -5
if [ "$status" -eq 0 ] && [[ $out == *" differences=0"* ]]; then
    pass "search differential: automaton and search agree (${out%%$'\n'*})"
else
    fail "search differential" "exit $status: $(echo "$out" | head -3)"
fi
finish
