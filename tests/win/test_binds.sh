#!/usr/bin/env bash
# The binding table itself (that the plug-in does not load in a host that
# lacks a function is cases/binds): quorvex-bind-check*.exe, built the same
# four ways as the host and its variants, check which slots
# HostApi::bind fills (those before the missing name, the rest null) and
# print their own PASS and FAIL lines.
set -u
. "$(dirname "$0")/lib.sh"
dir=$(scratch_dir bind-check)
for exe in quorvex-bind-check quorvex-bind-check-no-first quorvex-bind-check-no-last quorvex-bind-check-no-runmacro; do
    WIN_RUN_SECONDS=60 win_run "$dir" "$QUORVEX_WIN_BUILD/$exe.exe" >"$dir/$exe.out"
    check "$exe-status" "$?:$(grep -c '^FAIL' "$dir/$exe.out")" "0:0"
    cat "$dir/$exe.out"
done
finish
