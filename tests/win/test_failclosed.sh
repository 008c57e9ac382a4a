#!/usr/bin/env bash
# A check that ends without a verdict refuses the send (cases/failclosed).
set -u
. "$(dirname "$0")/lib.sh"
run_cases failclosed
finish
