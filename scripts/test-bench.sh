#!/usr/bin/env bash
# Builds the benchmarks and runs bench/report in its short form: every
# headline figure must come out (the dry run's instructions counted under
# callgrind among them), an unchanged reload must make exactly one
# metadata call and read nothing, and 100,000 checks must leave the heap as
# they found it. Timings are printed, never judged: the machine is shared.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench
out=$(mktemp)
trap 'rm -f "$out"' EXIT

bench/report --quick --build-dir "$build" | tee "$out"

status=0
value() { awk -v n="$1" '$1 == n { print $2 }' "$out"; }

for name in check_overhead_ratio load_overhead_ratio reload_unchanged_stat_calls reload_unchanged_reads \
    config_10000_lines_peak_heap_bytes heap_growth_100000_checks_bytes lint_ms_1000_lines \
    lint_company_1000_ms lint_company_growth compare_company_1000_over_two_lints compare_company_growth \
    explain_time_ratio dry_run_instruction_ratio; do
    v=$(value "$name")
    if ! [[ "$v" =~ ^[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?$ ]]; then
        echo "FAIL $name: got '${v}', want a number"
        status=1
    fi
done

expect_exact() {
    local got
    got=$(value "$1")
    if [ "$got" != "$2" ]; then
        echo "FAIL $1: got '${got}', want $2"
        status=1
    else
        echo "PASS $1 = $2"
    fi
}
expect_exact reload_unchanged_stat_calls 1
expect_exact reload_unchanged_reads 0
expect_exact heap_growth_100000_checks_bytes 0
expect_exact heap_blocks_growth_100000_checks 0

exit $status
