#!/usr/bin/env bash
# Faults around the real Quorvex.dll in the test host under Wine: the
# configuration missing, deleted, replaced by an older copy, held open by
# another handle; huge files and lines; long window texts; null and partly
# empty recipient lists; a search the library bounds; a long run of sends
# with reloads, watching the host's private memory and handles. No failure
# may let a send through that the rules refuse (cases/faults).
set -u
. "$(dirname "$0")/lib.sh"
run_cases faults
finish
