#!/usr/bin/env bash
# The Windows stage: builds Quorvex.dll, the test host and the tools with
# mingw-w64 in build/win, makes a fresh Wine prefix (Japanese locale, so the
# ANSI code page is 932), starts one virtual X display, and runs every
# tests/win/test_*.sh in name order. Exits non-zero when any of them fails.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=$root/build/win
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw.cmake >/dev/null || exit 1
ninja -C "$build" -j2 || exit 1

export QUORVEX_WIN_BUILD=$build
export QUORVEX_SOURCE=$root
. scripts/wine-lib.sh
wine_environment "$root/build/wine-prefix"

VIRTUAL_DISPLAY_PID=
cleanup() {
    wineserver -k >/dev/null 2>&1
    [ -n "$VIRTUAL_DISPLAY_PID" ] && kill "$VIRTUAL_DISPLAY_PID" 2>/dev/null
}
trap cleanup EXIT

# One display for the whole stage.
start_virtual_display || exit 1
make_wine_prefix

failed=0
for script in tests/win/test_*.sh; do
    [ -e "$script" ] || continue
    echo "--- $script"
    if ! bash "$script"; then
        echo "--- $script: FAILED"
        failed=1
    fi
done
exit "$failed"
