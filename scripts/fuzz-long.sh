#!/usr/bin/env bash
# A longer fuzzing session than the test stage runs: every target for
# QUORVEX_FUZZ_SECONDS seconds (default 1800), one after the other, keeping the
# grown corpora under build/fuzz/corpus/ for the next session.
#   scripts/fuzz-long.sh              # 30 minutes per target
#   QUORVEX_FUZZ_SECONDS=7200 scripts/fuzz-long.sh
# A crash stops the run; copy the saved input from build/fuzz/artifacts/ into
# tests/fuzz/regressions/<target>/ once the fault is mended, so ctest replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
QUORVEX_FUZZ_SECONDS=${QUORVEX_FUZZ_SECONDS:-1800} exec scripts/test-fuzz.sh
