#!/usr/bin/env bash
# The test host's own commands, which the other Wine tests build on: lists
# read from files, repeat, file commands, statistics, unload and load again,
# and its answer to a script line it does not understand.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

dir=$(plugin_dir host "$here/data/plugin.conf")
printf 'ann@example.com\r\nbob@evil.example\r\n' >"$dir/to.txt"
printf 'archive@example.com' >"$dir/bcc.txt"
cat >"$dir/s.txt" <<'EOF2'
dll .\Quorvex.dll
load
window From:\s\staro@example.com
echo case=files
sendfiles to.txt - bcc.txt
echo case=inline
send ann@example.com\r\nbob@evil.example\r\n - archive@example.com
echo case=missing-file
sendfiles nowhere.txt - -
echo case=repeat
repeat 20 send bob@evil.example - -
echo case=files-ops
write plain.txt a\sb\x41\n
copy plain.txt copied.txt
lock copied.txt
delete copied.txt
unlock copied.txt
delete copied.txt
unlock copied.txt
touch plain.txt -3600
touch absent.txt 0
stats
echo case=reload
unload
send ann@example.com - -
load
send ann@example.com - -
echo case=end
calls
EOF2
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "host-status" "$?" "0"

files=$(segment "$out" files)
inline=$(segment "$out" inline)
check "sendfiles-result" "$(head -n1 <<<"$files")" "send result=2 release=1 notice=1"
check "sendfiles-same-as-send" "$files" "$inline"
check "sendfiles-names-entry" "$(grep -c 626f62406576696c2e6578616d706c650a29 <<<"$files")" "1"
check "sendfiles-missing" "$(segment "$out" missing-file | grep -o '^sendfiles failed file=nowhere.txt')" \
    "sendfiles failed file=nowhere.txt"

rep=$(segment "$out" repeat)
check "repeat-prints-last-run" "$(grep -c '^send result=2 release=1 notice=1$' <<<"$rep")" "1"
check "repeat-summary" "$(grep -o '^repeat count=[0-9]*' <<<"$rep")" "repeat count=20"
check "repeat-ran-every-time" "$(tail -n1 "$out" | grep -o 'EDA_ReleaseEdmaxBuffer=[0-9]*')" \
    "EDA_ReleaseEdmaxBuffer=23"

ops=$(segment "$out" files-ops | sed -E 's/error=[0-9]+/error=N/')
want_ops=$'write ok bytes=5\ncopy ok\nlock ok\ndelete failed error=N\nunlock ok\ndelete ok\nunlock none\ntouch ok\ntouch failed error=N'
check "file-commands" "$(grep -v '^stats' <<<"$ops")" "$want_ops"
check "write-bytes" "$(od -An -tx1 "$dir/plain.txt" | tr -d ' \n')" "612062410a"
age=$(($(date +%s) - $(stat -c %Y "$dir/plain.txt")))
if [ "$age" -ge 3500 ] && [ "$age" -le 3700 ]; then pass "touch-sets-time"; else fail "touch-sets-time" "age $age s, want about 3600"; fi
if grep -qE '^stats private_bytes=[1-9][0-9]* handles=[1-9][0-9]*$' <<<"$ops"; then
    pass "stats-line"
else
    fail "stats-line" "got '$(grep '^stats' <<<"$ops")'"
fi

check "unload-reload" "$(segment "$out" reload | sed 's/ ms=.*//')" \
    $'unload ok\nsend result=-1 release=0 notice=0\nload ok\nsend result=0 release=1 notice=0'
check "startup-ran-twice" "$(tail -n1 "$out" | grep -o 'EDA_GetStaticWindows=[0-9]*')" "EDA_GetStaticWindows=2"
check "no-buffer-left" "$(tail -n1 "$out" | sed 's/.* outstanding=//')" "0"

# Lines the host does not understand stop the script with status 2.
bad_cases=(
    "unknown-command|frobnicate"
    "bad-escape|send a\\q - -"
    "short-hex|window \\x4"
    "missing-argument|send a -"
    "bad-number|sleep soon"
)
for row in "${bad_cases[@]}"; do
    IFS='|' read -r name line <<<"$row"
    printf 'echo before\n%s\necho after\n' "$line" >"$dir/bad.txt"
    host_run "$dir" bad.txt >"$dir/bad.out"
    status=$?
    check "bad-line-$name" "$status:$(tr '\n' ';' <"$dir/bad.out")" "2:echo before;error line=2 $line;"
done

finish
