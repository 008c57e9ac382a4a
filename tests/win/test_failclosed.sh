#!/usr/bin/env bash
# Searches the pattern library gives up on count as not found, and a refused
# send on which one gave up shows the general notice (cases/failclosed).
set -u
. "$(dirname "$0")/lib.sh"
run_cases failclosed
finish
