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
export WINEPREFIX=$root/build/wine-prefix
export WINEDEBUG=-all
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
# No Mono or Gecko prompts in a fresh prefix: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=
cleanup() {
    wineserver -k >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# One display for the whole stage; Xvfb picks a free number itself.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
if [ ! -s "$display_file" ]; then
    echo "test-windows: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=:$(head -n1 "$display_file")
rm -f "$display_file"

rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
# Unmanaged windows: message boxes appear and close without a window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w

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
