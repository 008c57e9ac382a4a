#!/usr/bin/env bash
# The native build judges patterns as the Windows build does: the cases of
# tests/traits/cases.py (every byte and the Shift_JIS sequences that matter,
# against every class escape and class name, (?i) literals, equivalence
# classes, escapes and numbers) run through quorvex-pattern-probe of the
# native tree and of this Windows tree, one process each, and every verdict
# must be the same. The native probe is built here when it is out of date.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
: "${WINE:?run through scripts/test-windows.sh}"

native_tree=$QUORVEX_SOURCE/build/native
native_probe=$native_tree/tests/traits/quorvex-pattern-probe
windows_probe=$QUORVEX_WIN_BUILD/tests/traits/quorvex-pattern-probe.exe
if [ ! -f "$windows_probe" ]; then
    fail traits-probe-built "missing: $windows_probe"
    finish
    exit
fi
if [ ! -f "$native_tree/build.ninja" ]; then
    cmake -S "$QUORVEX_SOURCE" -B "$native_tree" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if ! build_log=$(ninja -C "$native_tree" -j2 quorvex-pattern-probe 2>&1); then
    echo "$build_log" | tail -n 20
    fail traits-native-probe-built "ninja -C $native_tree quorvex-pattern-probe failed"
    finish
    exit
fi

dir=$(scratch_dir traits)
python3 "$QUORVEX_SOURCE/tests/traits/cases.py" >"$dir/cases.txt"
"$native_probe" "$dir/cases.txt" >"$dir/native.txt"
native_status=$?
win_run "$dir" "$windows_probe" cases.txt >"$dir/windows.txt"
windows_status=$?
# Again with the heap dirtied first: in the mail client's process the memory
# the pattern library gets has been used before.
win_run "$dir" "$windows_probe" --dirty-heap cases.txt >"$dir/windows-dirty.txt"
dirty_status=$?
check traits-probes-ran "native $native_status, windows $windows_status, dirty $dirty_status" \
    "native 0, windows 0, dirty 0"

for run in windows windows-dirty; do
    if summary=$(python3 "$QUORVEX_SOURCE/tests/traits/compare.py" "$dir/native.txt" "$dir/$run.txt"); then
        pass "traits-agree-$run: ${summary##*$'\n'}"
    else
        echo "$summary"
        fail "traits-agree-$run" "the native build and $(basename "$QUORVEX_WIN_BUILD") ($run) judge differently"
    fi
done
finish
