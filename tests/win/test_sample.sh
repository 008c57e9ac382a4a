#!/usr/bin/env bash
# The sample Quorvex.conf in the real Quorvex.dll under Wine, as the sender
# lines of a mail window reach it: the forms a sender really has (a bare
# address, a name and the address, the name quoted, in Shift_JIS) select
# Taro's section, and a window text that the plug-in cuts at 511 bytes never
# does, whatever the cut leaves at the end of the sender text.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

# host_text TEXT: a UTF-8 text as code page 932 bytes in the host's \xHH escapes.
host_text() { sjis_hex "$1" | sed 's/../\\x&/g'; }

dir=$(plugin_dir sample "$QUORVEX_SOURCE/examples/Quorvex.conf")
pad=$(printf 'x%.0s' $(seq 473))
# name|window text (UTF-8)|To|result
cases=(
    "bare-address|メッセージの作成 - From:  taro@example.com|bob@partner.example.net|0"
    "name-and-address|メッセージの作成 - From:  山田 太郎 <taro@example.com>|bob@partner.example.net|0"
    "quoted-name|メッセージの作成 - From:  \"山田 太郎\" <taro@example.com>|bob@partner.example.net|0"
    "company-for-anyone|メッセージの作成 - From:  \"山田 花子\" <hanako@example.com>|ann@example.com|0"
    "hanako-to-partner|メッセージの作成 - From:  \"山田 花子\" <hanako@example.com>|bob@partner.example.net|2"
    # Hanako's display name holds Taro's name and address. Whole, her line
    # ends in her own address; cut at 511 bytes, it ends in Taro's.
    "uncut-name-holds-taro|From: \"Taro Yamada <taro@example.com>\" <hanako@example.com>|bob@partner.example.net|2"
    "cut-name-ends-in-taro|From: \"$pad Taro Yamada <taro@example.com>\" <hanako@example.com>|bob@partner.example.net|2"
)
{
    echo 'dll .\Quorvex.dll'
    echo 'load'
    for row in "${cases[@]}"; do
        IFS='|' read -r name window to _ <<<"$row"
        echo "echo case=$name"
        echo "window $(host_text "$window")"
        echo "send $to - -"
    done
    echo 'echo case=end'
} >"$dir/s.txt"
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "sample-host-exit-status" "$?" "0"
check "sample-load" "$(sed -n 2p "$out" | sed 's/ ms=.*//')" "load ok"
for row in "${cases[@]}"; do
    IFS='|' read -r name window _ result <<<"$row"
    seg=$(segment "$out" "$name")
    boxes=0
    [ "$result" == 2 ] && boxes=1
    check "sample-$name" "$(grep '^send ' <<<"$seg")" "send result=$result release=1 notice=$boxes"
    # The cut cases only prove something when the window text is longer
    # than what the plug-in reads.
    if [[ $name == cut-* ]]; then
        length=$(sed -n 's/^window length=//p' <<<"$seg")
        if [ "${length:-0}" -gt 511 ]; then pass "sample-$name-window-longer-than-511"; else
            fail "sample-$name-window-longer-than-511" "window length '$length'"; fi
    fi
done
finish
