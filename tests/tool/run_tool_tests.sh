#!/usr/bin/env bash
# Contract tests of quorvex-check. The arguments are the command that runs the
# tool: the native binary, or a Wine loader and .../quorvex-check.exe. Prints PASS/FAIL
# per case and exits non-zero when any case fails.
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND... (e.g. build/native/tools/quorvex-check)" >&2
    exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/tool_tests.py" "$@"
