#!/usr/bin/env bash
# Sends through the real Quorvex.dll in the test host: allowed and refused
# lists, the notice's text and box, the sender line, and a message without
# recipients, which is not checked (cases/sends).
set -u
. "$(dirname "$0")/lib.sh"
run_cases sends
finish
