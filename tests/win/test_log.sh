#!/usr/bin/env bash
# The diagnostic log with its switch turned on: quorvex-log-check.exe links
# the log with the switch set, checks it and prints its own PASS and FAIL
# lines. (That the product's log stays off is test_nolog.sh.)
set -u
. "$(dirname "$0")/lib.sh"
dir=$(scratch_dir log)
(cd "$dir" && timeout 60 "$WINE" "$QUORVEX_WIN_BUILD/quorvex-log-check.exe" . 2>/dev/null) >"$dir/log.out"
check "log-check-exit-status" "$?:$(grep -c '^FAIL' "$dir/log.out")" "0:0"
cat "$dir/log.out"
finish
