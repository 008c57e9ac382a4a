#!/usr/bin/env bash
# The configuration is read again when the file changed (cases/reload).
set -u
. "$(dirname "$0")/lib.sh"
run_cases reload
finish
