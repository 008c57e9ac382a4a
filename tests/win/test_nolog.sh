#!/usr/bin/env bash
# The diagnostic log stays off in the product (cases/nolog).
set -u
. "$(dirname "$0")/lib.sh"
run_cases nolog
finish
