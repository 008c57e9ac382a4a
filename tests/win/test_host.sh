#!/usr/bin/env bash
# The test host's own commands, which the other Wine tests build on, its box
# reader, and its answer to a script line it does not understand
# (cases/host).
set -u
. "$(dirname "$0")/lib.sh"
run_cases host
finish
