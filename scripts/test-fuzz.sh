#!/usr/bin/env bash
# Bounded fuzzing: builds the libFuzzer targets with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer), replays the committed corpora and saved
# regression inputs, then fuzzes each target for QUORVEX_FUZZ_SECONDS seconds
# (default 60), building in QUORVEX_FUZZ_BUILD (default build/fuzz). Any
# crash, sanitizer report or broken invariant fails the stage; the input that
# caused it is left in the build folder's artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${QUORVEX_FUZZ_SECONDS:-60}
build=${QUORVEX_FUZZ_BUILD:-build/fuzz}
targets=(fuzz_config_parse fuzz_check fuzz_differential fuzz_policy_file fuzz_pattern_analysis fuzz_proofs)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$build" -j2 "${targets[@]}"
ctest --test-dir "$build" -L fuzz --output-on-failure --no-tests=error

mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    work="$build/corpus/$target"
    mkdir -p "$work"
    echo "--- $target: ${seconds}s"
    # New inputs go to the work folder; the committed seeds stay as they are.
    # A search is bounded by the pattern library; 30 s for one input is a hang.
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$work" "tests/fuzz/corpus/$target" 2>"$build/$target.log" || {
        tail -n 40 "$build/$target.log"
        echo "$target: FAILED (input saved under $build/artifacts/)"
        exit 1
    }
    grep -a -E '^stat::(number_of_executed_units|peak_rss_mb)|^#[0-9]+.*DONE' "$build/$target.log" | tail -n 3 || true
done
echo "fuzzing: all targets clean"
