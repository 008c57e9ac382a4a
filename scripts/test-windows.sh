#!/usr/bin/env bash
# The Windows stage. Builds with mingw-w64 the 32-bit product (build/win) and
# the x86_64 test build of the same sources (build/win64), checks the
# product's files without running them (tests/win/dll_file.sh), then runs
# the cases of every folder of tests/win/cases/ and every tests/win/test_*.sh
# in name order under Wine, in a fresh prefix
# (Japanese locale, so the ANSI code page is 932) with one virtual X display:
# on the 32-bit product where this machine runs 32-bit programs, and on the
# x86_64 build in every case, so that both paths stay proven. The choice
# rests on scripts/wine-lib.sh, whose own test runs first. Exits non-zero
# when anything fails, and when a suite or a script ran no check.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/wine-lib.sh

wine_probe
if [ "$WINE_RUNS_32" -eq 1 ]; then
    suites=(32 64)
    echo "Windows stage: drives the 32-bit build/win/Quorvex.dll, then the x86_64 test build build/win64/Quorvex.dll, because this machine runs 32-bit programs ($WINE_PROBE_REASON)."
else
    suites=(64)
    echo "Windows stage: drives the x86_64 test build build/win64/Quorvex.dll, because this machine cannot run 32-bit programs ($WINE_PROBE_REASON); the 32-bit build/win/Quorvex.dll is built and its files are checked without running them."
fi

export QUORVEX_SOURCE=$root QUORVEX_WIN_BUILD
failed=0

# run_script SCRIPT [ARGS...]: runs one test script; it fails when it fails
# or when it printed no PASS line, as a script that checked nothing proves
# nothing.
run_script() {
    local name="$*" log
    log=$(mktemp)
    echo "--- $name"
    bash "$@" | tee "$log"
    local status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ]; then
        echo "--- $name: FAILED"
        failed=1
    elif ! grep -q '^PASS ' "$log"; then
        echo "--- $name: FAILED, it ran no check"
        failed=1
    fi
    rm -f "$log"
}

run_script tests/scripts/test_wine_lib.sh

for bits in 32 64; do
    build=$(windows_build_dir "$bits")
    echo "--- build $build ($bits-bit)"
    windows_configure "$bits" || exit 1
    ninja -C "$build" -j2 || exit 1
done

QUORVEX_WIN_BUILD=$(windows_build_dir 32)
run_script tests/win/dll_file.sh

trap end_wine_session EXIT

# One display for the whole stage.
start_virtual_display || exit 1

# Every folder of cases runs here; the scripts do what a case cannot (and
# test_startup.sh reads the start-up cases' transcripts).
concerns=(tests/win/cases/*/)
scripts=(tests/win/test_*.sh)
if [ ! -e "${concerns[0]}" ] || [ ! -e "${scripts[0]}" ]; then
    echo "no tests/win/cases/*/ or no tests/win/test_*.sh found: the Wine suite has nothing to run" >&2
    exit 1
fi

for bits in "${suites[@]}"; do
    QUORVEX_WIN_BUILD=$(windows_build_dir "$bits")
    # The demo test runs scripts/demo.sh, which must drive the same build.
    export QUORVEX_WINE_BITS=$bits
    wine_environment "$root/build/wine-prefix-$bits" "$bits" || exit 1
    echo "--- Wine suite on $QUORVEX_WIN_BUILD/Quorvex.dll ($bits-bit, $WINE, prefix $WINEPREFIX)"
    started=$SECONDS
    if ! make_wine_prefix; then
        failed=1
        continue
    fi
    for concern in "${concerns[@]}"; do
        run_script tests/win/run_cases.sh "$(basename "$concern")"
    done
    for script in "${scripts[@]}"; do
        run_script "$script"
    done
    "$WINESERVER" -k >/dev/null 2>&1
    echo "--- Wine suite on the $bits-bit build: $((SECONDS - started)) s"
done
exit "$failed"
