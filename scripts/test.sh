#!/usr/bin/env bash
# Runs every test of the project, stage by stage, and ends with one line
# "N passed, N failed" counting the stages. Assumes scripts/setup.sh has run.
# QUORVEX_FUZZ_SECONDS sets the bounded fuzz time per target (default 60).
set -u
cd "$(dirname "$0")/.."

passed=0
failed=0
failures=()

stage() {
    local name=$1
    shift
    echo
    echo "=== $name"
    local started=$SECONDS
    if "$@"; then
        passed=$((passed + 1))
        echo "=== $name: ok ($((SECONDS - started)) s)"
    else
        failed=$((failed + 1))
        failures+=("$name")
        echo "=== $name: FAILED ($((SECONDS - started)) s)"
    fi
}

stage "native build and unit tests" scripts/test-native.sh
stage "native tests under ASan and UBSan" scripts/test-sanitize.sh
stage "windows build and tests under wine" scripts/test-windows.sh
stage "fuzzing (bounded)" scripts/test-fuzz.sh
stage "valgrind" scripts/test-valgrind.sh
stage "benchmark report" scripts/test-bench.sh
stage "release package" scripts/test-package.sh

echo
[ ${#failures[@]} -gt 0 ] && printf 'failed stage: %s\n' "${failures[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
