#!/usr/bin/env bash
# The real Quorvex.dll in the test host under Wine: the load, and the
# information record it writes (cases/info).
set -u
. "$(dirname "$0")/lib.sh"
run_cases info
finish
