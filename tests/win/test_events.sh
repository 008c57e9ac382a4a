#!/usr/bin/env bash
# Events the plug-in must ignore, and its command procedure (cases/events).
set -u
. "$(dirname "$0")/lib.sh"
run_cases events
finish
