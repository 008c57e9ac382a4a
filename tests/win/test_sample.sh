#!/usr/bin/env bash
# The sample Quorvex.conf in the real Quorvex.dll under Wine, as the sender
# lines of a mail window reach it (cases/sample).
set -u
. "$(dirname "$0")/lib.sh"
run_cases sample
finish
