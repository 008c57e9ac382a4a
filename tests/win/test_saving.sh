#!/usr/bin/env bash
# Sends while an editor is saving the configuration: a second host process
# holds Quorvex.conf open for writing (shared for reading, as editors do) and
# writes it in two pieces, a few seconds apart. The first piece alone is a
# wider rule than the whole line. No send may be judged by it: a send during
# the save finds the configuration unreadable and is refused, at start-up as
# well as at a reload; once the save ends, the next send reads the whole file.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

attacker=bob@example.com.attacker.net
colleague=ann@example.com
# The whole line allows the colleague and refuses the attacker; its first 18
# bytes, TO=^[^@\s]+@exampl, allow both.
whole='TO=^[^@\\s]+@example\\.com$\r\n'
first_piece='TO=^[^@\\s]+@exampl'
rest='e\\.com$\r\n'

dir=$(plugin_dir saving)
printf 'TO=^[^@\\s]+@example\\.com$\r\n' >"$dir/Quorvex.conf"
# Two sends a step: name, then "send" lines for the attacker and the colleague.
two_sends() { printf 'echo case=%s-attacker\nsend %s - -\necho case=%s-colleague\nsend %s - -\n' "$1" "$attacker" "$1" "$colleague"; }

# The sender that loaded the whole file before the save began: it sends
# before, during and after the save. The driver starts the writer once the
# first sends are done; the pauses leave the writer seconds to spare.
{
    echo 'dll .\Quorvex.dll'
    echo 'load'
    two_sends before
    echo 'echo case=before-done'
    echo 'sleep 4000'
    two_sends during
    echo 'sleep 6000'
    two_sends after
    echo 'echo case=end'
} >"$dir/sender.txt"
# The editor: the first piece, a pause with the file held, the rest.
cat >"$dir/writer.txt" <<EOF
save-begin Quorvex.conf
save-write Quorvex.conf $first_piece
sleep 7000
save-write Quorvex.conf $rest
save-end Quorvex.conf
EOF
# A host started in the middle of the save: its start-up load meets the
# half-written file.
{
    echo 'dll .\Quorvex.dll'
    echo 'load'
    two_sends startup
    echo 'echo case=end'
} >"$dir/starter.txt"

# wait_for_line FILE LINE: waits up to 60 s for LINE to appear in FILE.
wait_for_line() {
    for _ in $(seq 600); do
        grep -qxF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

: >"$dir/sender.out"
host_run "$dir" sender.txt >"$dir/sender.out" &
sender=$!
wait_for_line "$dir/sender.out" "echo case=before-done" || fail "saving-sender-ready" "the sender never finished its first sends"
host_run "$dir" writer.txt >"$dir/writer.out" &
writer=$!
wait_for_line "$dir/writer.out" "save-write ok bytes=18" || fail "saving-writer-started" "the writer never wrote its first piece"
host_run "$dir" starter.txt >"$dir/starter.out"
wait "$writer"
wait "$sender"

check "saving-writer-transcript" "$(tr '\n' ';' <"$dir/writer.out")" \
    "save-begin ok;save-write ok bytes=18;sleep ms=7000;save-write ok bytes=$(printf "$rest" | wc -c);save-end ok;"
check "saving-file-whole-at-the-end" "$(cat "$dir/Quorvex.conf")" "$(printf "$whole")"

# name|transcript|result: 0 allowed, 2 refused. During the save the
# configuration is unreadable, so even the colleague is refused: that also
# shows that those sends did fall inside the save.
while IFS='|' read -r name out result; do
    check "saving-$name" "$(segment "$dir/$out" "$name" | grep '^send ')" \
        "send result=$result release=1 notice=$((result / 2))"
done <<EOF
before-attacker|sender.out|2
before-colleague|sender.out|0
during-attacker|sender.out|2
during-colleague|sender.out|2
startup-attacker|starter.out|2
startup-colleague|starter.out|2
after-attacker|sender.out|2
after-colleague|sender.out|0
EOF
finish
