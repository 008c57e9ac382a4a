#!/usr/bin/env bash
# Which file is the configuration, by the DLL's own path (cases/confpath).
set -u
. "$(dirname "$0")/lib.sh"
run_cases confpath
finish
