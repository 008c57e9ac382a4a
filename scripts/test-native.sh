#!/usr/bin/env bash
# Native Release build of the core, the tools and the unit tests; runs ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build/native
ctest --test-dir build/native --output-on-failure --no-tests=error -j2
