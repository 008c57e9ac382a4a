#!/usr/bin/env bash
# The contract tests of quorvex-check and the lint cases, run against
# quorvex-check.exe under Wine: the same table and the same cases as for the
# native binary, byte for byte.
set -uo pipefail
: "${QUORVEX_WIN_BUILD:?run through scripts/test-windows.sh}"
: "${QUORVEX_SOURCE:?run through scripts/test-windows.sh}"
: "${WINE:?run through scripts/test-windows.sh}"

exe=$QUORVEX_WIN_BUILD/tools/quorvex-check.exe
if [ ! -f "$exe" ]; then
    echo "FAIL quorvex-check.exe: not built at $exe"
    exit 1
fi
# Keep one wineserver for all cases instead of one start per case.
"$WINESERVER" -p 60 >/dev/null 2>&1 || true
"$QUORVEX_SOURCE/tests/tool/run_tool_tests.sh" "$WINE" "$exe"
status=$?
python3 "$QUORVEX_SOURCE/tests/lint/run_lint_cases.py" "$WINE" "$exe" || status=1
exit $status
