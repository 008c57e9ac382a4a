#!/usr/bin/env bash
# Faults around the real Quorvex.dll in the test host under Wine: the
# configuration missing, deleted, replaced by an older copy, held open by
# another handle; huge files and lines; long window texts; null and partly
# empty recipient lists; a long run of sends with reloads, watching the
# host's private memory and handles. Every case asserts the verdict: no
# failure may let a send through that the rules refuse.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

generic_hex=$(sjis_hex $'なんか駄目です。。。\r\n送信先を見直すか、設定(Quorvex.conf)を見直してください。')
caption_hex=$(ascii_hex Quorvex)

# expect_sends OUT CASE...: each CASE is name|result; a refused send must
# show exactly one box, with the general text when the name ends in "!".
expect_sends() {
    local out=$1 row name result boxes
    shift
    for row in "$@"; do
        IFS='|' read -r name result <<<"$row"
        boxes=0
        [ "$result" == 2 ] && boxes=1
        check "${name%!}" "$(segment "$out" "${name%!}" | grep '^send ')" "send result=$result release=1 notice=$boxes"
        if [ "${name: -1}" == "!" ]; then
            check "${name%!}-general-notice" "$(segment "$out" "${name%!}" | grep '^notice ')" \
                "notice caption=$caption_hex text=$generic_hex"
        fi
    done
}

# ------------------------------------------------------------ the file comes and goes
dir=$(plugin_dir files)
printf 'TO=^a@corp\\.jp$\n' >"$dir/a.conf"
printf 'TO=^b@corp\\.jp$\n' >"$dir/old-b.conf"
touch -d '2001-01-01 00:00:00' "$dir/old-b.conf"
cat >"$dir/s.txt" <<'EOF'
dll .\Quorvex.dll
load
echo case=missing-at-startup
send a@corp.jp - -
copy a.conf Quorvex.conf
echo case=appeared
send a@corp.jp - -
delete Quorvex.conf
echo case=deleted
send a@corp.jp - -
copy a.conf Quorvex.conf
echo case=back-after-delete
send a@corp.jp - -
copy old-b.conf Quorvex.conf
echo case=older-copy-old-rule-gone
send a@corp.jp - -
echo case=older-copy-new-rule
send b@corp.jp - -
lock Quorvex.conf
echo case=locked-unchanged-keeps-rules
send b@corp.jp - -
unlock Quorvex.conf
copy a.conf Quorvex.conf
lock Quorvex.conf
echo case=locked-changed
send a@corp.jp - -
echo case=locked-changed-again
send a@corp.jp - -
unlock Quorvex.conf
echo case=unlocked-file-seen
send a@corp.jp - -
echo case=unlocked-refuses-others
send b@corp.jp - -
echo case=end
calls
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "files-host-exit" "$?" "0"
expect_sends "$out" \
    "missing-at-startup!|2" "appeared|0" "deleted!|2" "back-after-delete|0" \
    "older-copy-old-rule-gone!|2" "older-copy-new-rule|0" "locked-unchanged-keeps-rules|0" \
    "locked-changed!|2" "locked-changed-again!|2" "unlocked-file-seen|0" "unlocked-refuses-others!|2"
check "files-buffers-released" "$(tail -n1 "$out" | sed 's/.* outstanding=//')" "0"

# ------------------------------------------------------------ big files and long lines
dir=$(plugin_dir big)
# 100,000 lines: comments, empty lines and 80,000 anchored To rules.
python3 - "$dir/Quorvex.conf" <<'EOF'
import sys
with open(sys.argv[1], "w", newline="") as f:
    for i in range(100000):
        f.write("# block %d\r\n" % i if i % 10 == 0 else "\r\n" if i % 10 == 1 else "TO=^u%d@corp\\.jp$\r\n" % i)
EOF
cat >"$dir/s.txt" <<'EOF'
dll .\Quorvex.dll
load
echo case=100k-last-rule
send u99999@corp.jp - -
echo case=100k-first-rule
send u2@corp.jp - -
echo case=100k-comment-number
send u10@corp.jp - -
echo case=100k-refused
send nobody@corp.jp - -
echo case=end
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "100k-host-exit" "$?" "0"
check "100k-load" "$(grep -c '^load ok' "$out")" "1"
echo "figure 100k-lines load $(grep '^load ok' "$out")"
expect_sends "$out" "100k-last-rule|0" "100k-first-rule|0" "100k-comment-number!|2" "100k-refused!|2"

dir=$(plugin_dir longline)
mib=1048576
python3 - "$dir" $mib <<'EOF'
import sys
d, n = sys.argv[1], int(sys.argv[2])
with open(d + "/Quorvex.conf", "w", newline="") as f:
    f.write("#" + "c" * n + "\n")              # a comment of 1 MiB
    f.write("TO=^ok@corp\\.jp$\n")
    f.write("CC=^" + "q" * n + "$\n")          # a pattern of 1 MiB
    f.write("[" + "s" * n + "]\n")             # a sender pattern of 1 MiB
    f.write("TO=.*\n")
open(d + "/cc-match.txt", "w").write("q" * n)
open(d + "/cc-short.txt", "w").write("q" * (n - 1))
open(d + "/to-long.txt", "w").write("ok@corp.jp\n" + "z" * n)
EOF
cat >"$dir/s.txt" <<'EOF'
dll .\Quorvex.dll
load
echo case=mib-rule-after-long-comment
send ok@corp.jp - -
echo case=mib-refused
send bad@corp.jp - -
echo case=mib-pattern-allows-mib-entry
sendfiles null cc-match.txt null
echo case=mib-pattern-refuses-shorter
sendfiles null cc-short.txt null
echo case=mib-entry-refused-in-to
sendfiles to-long.txt - -
window From:\s\sssssss
echo case=mib-sender-pattern-not-found
sendfiles to-long.txt - -
echo case=end
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "mib-host-exit" "$?" "0"
expect_sends "$out" "mib-rule-after-long-comment|0" "mib-refused!|2" "mib-pattern-allows-mib-entry|0" \
    "mib-pattern-refuses-shorter!|2" "mib-entry-refused-in-to!|2" "mib-sender-pattern-not-found!|2"

# ------------------------------------------------------------ deep nesting and a huge listing
# The library refuses to compile more than 400 nested groups; 399 compile and
# must not exhaust the host thread's stack when compiled or searched.
dir=$(plugin_dir deep)
python3 - "$dir" <<'PY'
import sys
d = sys.argv[1]
with open(d + "/Quorvex.conf", "w", newline="") as f:
    f.write("TO=^" + "(" * 399 + "ok@corp\\.jp" + ")" * 399 + "$\n")
    f.write("TO=" + "(" * 400 + "x" + ")" * 400 + "\n")   # does not compile: skipped
    f.write("[^boss@corp\\.jp$]\nTO=^y@corp\\.jp$\n")
open(d + "/to-huge.txt", "w").write("z" * 1048576)
PY
cat >"$dir/s.txt" <<'EOF'
dll .\Quorvex.dll
load
echo case=nested-399-allows
send ok@corp.jp - -
echo case=nested-400-skipped
send x - -
window From:\s\sboss@corp.jp
echo case=huge-entry-listed
sendfiles to-huge.txt - -
echo case=end
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "deep-host-exit" "$?" "0"
expect_sends "$out" "nested-399-allows|0" "nested-400-skipped!|2" "huge-entry-listed|2"
# The box names the 1 MiB entry, as plain text. (Wine's box gives the reader
# only the start of so long a text; the start is what is compared.)
huge_listing=$(segment "$out" huge-entry-listed | grep '^notice ' | sed 's/.* text=//')
prefix_hex=$(sjis_hex '許可されていないアドレス(')
check "huge-entry-listed-notice-start" "${huge_listing:0:$((${#prefix_hex} + 8))}" "${prefix_hex}7a7a7a7a"

# ------------------------------------------------------------ window texts past 511 bytes
dir=$(plugin_dir window)
printf '[^boss@corp\\.jp]\nTO=.*\n' >"$dir/Quorvex.conf"
a600=$(printf 'a%.0s' $(seq 600))
a505=${a600:0:505}
z5000=$(printf 'z%.0s' $(seq 5000))
cat >"$dir/s.txt" <<EOF
dll .\\Quorvex.dll
load
window From:\\s\\sboss@corp.jp${z5000}
echo case=window-long-tail-cut
send x@ext.jp - -
window ${a600}From:\\s\\sboss@corp.jp
echo case=window-marker-beyond-511
send x@ext.jp - -
window ${a505}From:\\s\\sboss@corp.jp
echo case=window-marker-ends-at-511
send x@ext.jp - -
window ${a600:0:500}From:\\s\\sboss@corp.jp
echo case=window-sender-cut-inside
send x@ext.jp - -
echo case=end
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "window-host-exit" "$?" "0"
# The text is cut to 511 bytes: a marker at 500 leaves "boss" as the sender
# text, which ^boss@corp\.jp does not find.
expect_sends "$out" "window-long-tail-cut|0" "window-marker-beyond-511!|2" "window-marker-ends-at-511!|2" \
    "window-sender-cut-inside!|2"

# ------------------------------------------------------------ null and partly empty lists
dir=$(plugin_dir lists)
printf 'ALL=^a@corp\\.jp$\n' >"$dir/Quorvex.conf"
cat >"$dir/s.txt" <<'EOF'
dll .\Quorvex.dll
load
echo case=all-null
send null null null
echo case=null-to-cc-allowed
send null a@corp.jp null
echo case=null-cc-bcc-refused
send a@corp.jp null x@evil.jp
echo case=null-to-bcc-refused
send null null x@evil.jp
echo case=empty-to-cc-bcc-allowed
send - a@corp.jp a@corp.jp
echo case=empty-to-bcc-refused
send - a@corp.jp x@evil.jp
echo case=empty-to-cc-refused
send - x@evil.jp a@corp.jp
echo case=end
calls
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "lists-host-exit" "$?" "0"
expect_sends "$out" "all-null|0" "null-to-cc-allowed|0" "null-cc-bcc-refused!|2" "null-to-bcc-refused!|2" \
    "empty-to-cc-bcc-allowed|0" "empty-to-bcc-refused!|2" "empty-to-cc-refused!|2"
check "lists-buffers-released" "$(tail -n1 "$out" | sed 's/.* outstanding=//')" "0"

# ------------------------------------------------------------ a search the library bounds
dir=$(plugin_dir bounded)
pad=$(printf 'p%.0s' $(seq 1000))
x1000=$(printf 'x%.0s' $(seq 1000))
printf 'TO=(x+x+)+y(?#%s)\n' "$pad" >"$dir/Quorvex.conf"
cat >"$dir/s.txt" <<EOF
dll .\\Quorvex.dll
load
echo case=bounded-search
repeat 1 send ${x1000} - -
echo case=end
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "bounded-host-exit" "$?" "0"
expect_sends "$out" "bounded-search!|2"
echo "figure bounded-search $(grep '^repeat ' "$out")"

# ------------------------------------------------------------ 10,000 sends, a reload every 100
dir=$(plugin_dir soak)
printf 'ALL=^a@corp\\.jp$\n' >"$dir/Quorvex.conf"
rounds=100
{
    echo 'dll .\Quorvex.dll'
    echo 'load'
    # Warm-up: the first reload and the first box make one-time allocations.
    echo 'repeat 100 send a@corp.jp\na@corp.jp a@corp.jp -'
    echo 'touch Quorvex.conf -1'
    echo 'send x@evil.jp - -'
    echo 'echo case=start'
    echo 'stats'
    for k in $(seq "$rounds"); do
        echo "touch Quorvex.conf $k"
        echo "echo case=round-$k"
        echo 'send x@evil.jp - -'
        echo 'repeat 99 send a@corp.jp\na@corp.jp a@corp.jp -'
    done
    echo 'echo case=end'
    echo 'stats'
    echo 'calls'
} >"$dir/s.txt"
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "soak-host-exit" "$?" "0"
check "soak-refused-sends" "$(grep -c '^send result=2 release=1 notice=1$' "$out")" "$((rounds + 1))"
check "soak-allowed-runs" "$(grep -c '^send result=0 release=1 notice=0$' "$out")" "$((rounds + 1))"
check "soak-buffers-released" "$(tail -n1 "$out" | sed 's/.* outstanding=//')" "0"
check "soak-release-per-send" "$(tail -n1 "$out" | grep -o 'EDA_ReleaseEdmaxBuffer=[0-9]*')" \
    "EDA_ReleaseEdmaxBuffer=$((101 + rounds * 100))"
read -r bytes0 handles0 < <(segment "$out" start | sed -n 's/^stats private_bytes=\([0-9]*\) handles=\([0-9]*\)$/\1 \2/p')
read -r bytes1 handles1 < <(segment "$out" end | sed -n 's/^stats private_bytes=\([0-9]*\) handles=\([0-9]*\)$/\1 \2/p')
echo "figure soak private_bytes ${bytes0:-?} -> ${bytes1:-?}, handles ${handles0:-?} -> ${handles1:-?}"
if [ -n "${bytes0:-}" ] && [ -n "${bytes1:-}" ]; then
    # A fixed allowance for the heap's own bookkeeping, far below what
    # 10,000 leaked texts or 100 leaked configurations would add.
    if [ $((bytes1 - bytes0)) -le 262144 ]; then pass "soak-private-bytes"; else
        fail "soak-private-bytes" "grew by $((bytes1 - bytes0)) bytes"; fi
    if [ $((handles1 - handles0)) -le 2 ]; then pass "soak-handles"; else
        fail "soak-handles" "grew by $((handles1 - handles0))"; fi
else
    fail "soak-stats" "no stats lines in the transcript"
fi

finish
