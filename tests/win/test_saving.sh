#!/usr/bin/env bash
# Sends while an editor is saving the configuration: a second host process
# holds Quorvex.conf open for writing (shared for reading, as editors do) and
# writes it in two pieces, a few seconds apart. The first piece alone is a
# wider rule than the whole line. No send may be judged by it: a send during
# the save finds the configuration unreadable and is refused, at start-up as
# well as at a reload; once the save ends, the next send reads the whole file.
# The three hosts (saving/, not a folder of cases: they share one folder and
# run at the same time) are started here; their transcripts are compared like
# any case's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
cases=$here/saving

dir=$(scratch_dir saving)
cp "$QUORVEX_WIN_BUILD/Quorvex.dll" "$dir/"
whole='TO=^[^@\\s]+@example\\.com$\r\n'
printf "$whole" >"$dir/Quorvex.conf"
for name in sender writer starter; do host_script "$cases/$name.host" "$dir/$name.host"; done

# start NAME: runs one host in the background; its status goes to NAME.status.
start() { (win_run "$dir" "$QUORVEX_WIN_BUILD/quorvex-host.exe" "$1.host" >"$dir/$1.raw"; echo $? >"$dir/$1.status") & }
# wait_for_line NAME LINE: waits up to 60 s for LINE in the transcript of NAME.
wait_for_line() {
    for _ in $(seq 600); do
        grep -qxF -- "$2" "$dir/$1.raw" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "saving-$1-ready" "no line '$2' within 60 s"
}

start sender
wait_for_line sender "echo case=before-done"
start writer
wait_for_line writer "save-write ok bytes=18"
start starter
wait

for name in sender writer starter; do
    masked_transcript "$dir" "$dir/$name.raw" "$(cat "$dir/$name.status")" >"$dir/$name.txt"
    compare_transcript "saving/$name" "$cases/$name.expected" "$dir/$name.txt"
done
check "saving-file-whole-at-the-end" "$(cat "$dir/Quorvex.conf")" "$(printf "$whole")"
finish
