#!/usr/bin/env bash
# The diagnostic log with its switch turned on: quorvex-log-check.exe links
# the log with the switch set, checks it and prints its own PASS and FAIL
# lines. (That the product's log stays off is cases/nolog.)
set -u
. "$(dirname "$0")/lib.sh"
dir=$(scratch_dir log)
WIN_RUN_SECONDS=60 win_run "$dir" "$QUORVEX_WIN_BUILD/quorvex-log-check.exe" . >"$dir/log.out"
check "log-check-exit-status" "$?:$(grep -c '^FAIL' "$dir/log.out")" "0:0"
cat "$dir/log.out"
finish
