#!/usr/bin/env bash
# Drives the real Quorvex.dll in the test host under Wine: load, the
# information record, events it must ignore, sends that are allowed or
# refused (with the notice's exact bytes), the sender line, the configuration
# path and hosts that lack a function. The DLL file itself (exports, imports,
# version resource) is checked by dll_file.sh, on the 32-bit product only.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
data=$here/data
dll=$QUORVEX_WIN_BUILD/Quorvex.dll

notice_listing() {  # the UTF-8 text of a notice naming the given entries (\n understood)
    printf '許可されていないアドレス(%b)があります。。。\r\n送信先を見直すか、設定(Quorvex.conf)を見直してください。' "$1"
}
generic_hex=$(sjis_hex $'なんか駄目です。。。\r\n送信先を見直すか、設定(Quorvex.conf)を見直してください。')
caption_hex=$(ascii_hex Quorvex)

# ------------------------------------------------------------ load, info, events
dir=$(plugin_dir frame "$data/plugin.conf")
cat >"$dir/frame.txt" <<'EOF'
dll .\Quorvex.dll
load
calls
info
event 0
event 999
event 1001
event 1008
event 1010
event 1000
cmdproc
calls
EOF
out=$dir/frame.out
host_run "$dir" frame.txt >"$out"
check "host-exit-status" "$?" "0"
check "load" "$(sed -n 2p "$out" | sed 's/ ms=.*//')" "load ok"
check "startup-calls" "$(sed -n 3p "$out")" "calls EDA_GetStaticWindows=1 total=1 outstanding=0"
check "info-result" "$(grep '^info result' "$out")" "info result=0 calls=0"
check "info-header" "$(grep '^info header' "$out")" "info header=10"

# name|offset|text: the bytes up to the terminator; the rest of every field
# must keep the host's fill bytes.
info_cases=(
    "name|4|$(ascii_hex 'Quorvex')"
    "version|104|$(ascii_hex 'Ver 0.001a')"
    "date|204|$(ascii_hex 'Nov 11 2007')"
    "author|304|$(ascii_hex 'Quorvex Project')"
    "email|404|$(ascii_hex 'quorvex@example.jp')"
    "web|504|$(ascii_hex 'https://quorvex.example.jp/')"
    "description|604|$(sjis_hex '設定した宛先へのみ送信を許可する')"
    "extraText1|10844|"
    "extraText2|10944|"
    "extraText3|21184|"
    "extraText4|21284|"
    "extraText5|21384|"
)
changed=4
for row in "${info_cases[@]}"; do
    IFS='|' read -r field offset text <<<"$row"
    check "info-field-$field" "$(grep "^info field=$field " "$out")" \
        "info field=$field offset=$offset text=$text terminated=1 rest=unchanged"
    changed=$((changed + ${#text} / 2 + 1))
done
check "info-description-32-bytes" "$(($(sjis_hex '設定した宛先へのみ送信を許可する' | wc -c) / 2))" "32"
check "info-only-fields-written" "$(grep '^info changed' "$out")" "info changed=$changed"

for code in 0 999 1001 1008 1010 1000; do
    check "event-$code-ignored" "$(grep "^event code=$code " "$out")" "event code=$code result=0 calls=0"
done
check "cmdproc-does-nothing" "$(grep '^cmdproc' "$out")" "cmdproc called calls=0"
check "no-calls-after-events" "$(tail -n1 "$out")" "calls EDA_GetStaticWindows=1 total=1 outstanding=0"

# ------------------------------------------------------------ sends
# name|window (host escapes, "=" keeps the default)|to|cc|bcc|result|notice
# notice: "-" none, "generic", or the refused entries (each ended by \n).
long_a=$(printf 'a%.0s' $(seq 504))
send_cases=(
    "allowed-to|=|ann@example.com|-|-|0|-"
    "allowed-every-field|=|ann@example.com|bob@example.com|archive@example.com|0|-"
    "refused-to|=|bob@evil.example|-|-|2|generic"
    "no-recipients|=|-|-|-|0|-"
    "null-lists|=|null|null|null|0|-"
    "bcc-only-refused|=|-|-|x@evil.example|2|generic"
    "bcc-only-allowed|=|-|-|archive@example.com|0|-"
    "cc-only-null-to-refused|=|null|x@evil.example|null|2|generic"
    "cc-only-allowed|=|-|ann@example.com|null|0|-"
    "refused-listing|From:\\s\\staro@example.com|bob@evil.example|-|-|2|bob@evil.example\\n"
    "crlf-list-one-refused|From:\\s\\staro@example.com|ann@example.com\\r\\nx@partner.example\\r\\nbob@evil.example|-|-|2|bob@evil.example\\n"
    "byte-after-marker-skipped|From:\\sXtaro@example.com|t@partner.example|-|-|0|-"
    "no-byte-skipped-no-match|From:\\staro@example.com|t@partner.example|-|-|2|generic"
    "marker-at-end-empty-sender|Compose\\sFrom:\\s|empty@partner.example|-|-|0|-"
    "one-byte-after-marker|Compose\\sFrom:\\sX|empty@partner.example|-|-|0|-"
    "no-marker-empty-sender|Compose|empty@partner.example|-|-|0|-"
    "empty-window|-|empty@partner.example|-|-|0|-"
    "lower-case-marker-no-match|from:\\sXtaro@example.com|t@partner.example|-|-|2|generic"
    "first-marker-counts|From:\\sXfirst\\sFrom:\\sXsecond|first@partner.example|-|-|0|-"
    "window-cut-at-511|From:\\sX${long_a}bbbbbbbbbb|long@partner.example|-|-|0|-"
    "window-cut-control|From:\\sX${long_a:1}bbbbbbbbbbb|long@partner.example|-|-|2|generic"
)
script=$dir/sends.txt
{
    echo 'dll .\Quorvex.dll'
    echo 'load'
    for row in "${send_cases[@]}"; do
        IFS='|' read -r name window to cc bcc _ _ <<<"$row"
        echo "echo case=$name"
        if [ "$window" == "=" ]; then
            echo 'window Quorvex\shost\s-\sFrom:\s\ssender@example.jp'
        else
            echo "window $window"
        fi
        echo "send $to $cc $bcc"
    done
    echo "echo case=end"
    echo "calls"
} >"$script"
out=$dir/sends.out
host_run "$dir" sends.txt >"$out"
for row in "${send_cases[@]}"; do
    IFS='|' read -r name _ _ _ _ result notice <<<"$row"
    seg=$(segment "$out" "$name")
    boxes=1
    [ "$notice" == "-" ] && boxes=0
    check "send-$name" "$(grep '^send ' <<<"$seg")" "send result=$result release=1 notice=$boxes"
    [ "$notice" != "-" ] && check "send-$name-box-owned-by-host" "$(grep '^notice-owner ' <<<"$seg")" "notice-owner host"
    case $notice in
    -) ;;
    generic) check "send-$name-notice" "$(grep '^notice ' <<<"$seg")" \
        "notice caption=$caption_hex text=$generic_hex" ;;
    *) check "send-$name-notice" "$(grep '^notice ' <<<"$seg")" \
        "notice caption=$caption_hex text=$(sjis_hex "$(notice_listing "$notice")")" ;;
    esac
done
check "sends-release-all-buffers" "$(tail -n1 "$out" | sed 's/.* outstanding=//')" "0"
check "sends-one-release-per-send" "$(tail -n1 "$out" | grep -o 'EDA_ReleaseEdmaxBuffer=[0-9]*')" \
    "EDA_ReleaseEdmaxBuffer=${#send_cases[@]}"

# ------------------------------------------------------------ a check without a verdict fails closed
dir=$(plugin_dir failclosed "$data/catastrophic.conf")
cat >"$dir/s.txt" <<'EOF'
dll .\Quorvex.dll
load
echo case=short
send xxz - -
echo case=long
send xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx - -
echo case=after
send xxxxy - -
echo case=end
calls
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "failclosed-exit-status" "$?" "0"
check "failclosed-short-refused-by-name" "$(segment "$out" short | grep '^notice ')" \
    "notice caption=$caption_hex text=$(sjis_hex "$(notice_listing $'xxz\n')")"
check "failclosed-long-send" "$(segment "$out" long | grep '^send ')" "send result=2 release=1 notice=1"
check "failclosed-long-generic-notice" "$(segment "$out" long | grep '^notice ')" \
    "notice caption=$caption_hex text=$generic_hex"
check "failclosed-next-send-judged" "$(segment "$out" after | grep '^send ')" "send result=0 release=1 notice=0"
check "failclosed-buffers" "$(tail -n1 "$out" | sed 's/.* outstanding=//')" "0"

# ------------------------------------------------------------ reload when the file changes
dir=$(plugin_dir reload "$data/only-old.conf")
cat >"$dir/s.txt" <<EOF
dll .\\Quorvex.dll
load
echo case=before
send new@example.com - -
write Quorvex.conf TO=^new@example\\\\.com\$\\n
touch Quorvex.conf 30
echo case=after
send new@example.com - -
EOF
out=$dir/s.out
host_run "$dir" s.txt >"$out"
check "reload-before" "$(segment "$out" before | grep '^send ')" "send result=2 release=1 notice=1"
check "reload-after" "$(segment "$out" after | grep '^send ')" "send result=0 release=1 notice=0"

# ------------------------------------------------------------ configuration path
# name|dll path in the scratch folder|file to send to that must pass|one that must not
dir=$(scratch_dir confpath)
mkdir -p "$dir/Mail.x/Plugins"
cp "$dll" "$dir/Mail.x/Plugins/Quorvex.old.dll"
cp "$dll" "$dir/Mail.x/Plugins/Quorvex"
cp "$data/only-old.conf" "$dir/Mail.x/Plugins/Quorvex.old.conf"
cp "$data/only-noext.conf" "$dir/Mail.x/Plugins/Quorvex.conf"
cp "$data/only-parent.conf" "$dir/Mail.conf"
cp "$data/only-parent.conf" "$dir/Mail.x/Plugins/Quorvex.old.dll.conf"
path_cases=(
    "two-dots|Mail.x\\Plugins\\Quorvex.old.dll|old@example.com|parent@example.com"
    "dot-only-in-folder|Mail.x\\Plugins\\Quorvex.|noext@example.com|parent@example.com"
)
for row in "${path_cases[@]}"; do
    IFS='|' read -r name path good bad <<<"$row"
    printf 'dll %s\nload\necho case=good\nsend %s - -\necho case=bad\nsend %s - -\n' \
        "$path" "$good" "$bad" >"$dir/$name.txt"
    host_run "$dir" "$name.txt" >"$dir/$name.out"
    check "confpath-$name-load" "$(grep -c '^load ok' "$dir/$name.out")" "1"
    check "confpath-$name-own-conf" "$(segment "$dir/$name.out" good | grep '^send ')" "send result=0 release=1 notice=0"
    check "confpath-$name-no-other-conf" "$(segment "$dir/$name.out" bad | grep '^send ')" "send result=2 release=1 notice=1"
done

# ------------------------------------------------------------ hosts lacking one function
# The full host is the control: its load opens the configuration.
dir=$(plugin_dir binds "$data/plugin.conf")
printf 'dll .\\Quorvex.dll\nload\ncalls\n' >"$dir/s.txt"
for exe in quorvex-host quorvex-host-no-first quorvex-host-no-last quorvex-host-no-runmacro; do
    host_run "$dir" s.txt "$exe.exe" >"$dir/$exe.out"
    opened=$(cd "$dir" && python3 "$here/file_opens.py" . "$WINE" "$QUORVEX_WIN_BUILD/$exe.exe" s.txt | grep -cx 'Quorvex.conf')
    if [ "$exe" == "quorvex-host" ]; then
        check "bind-$exe-load" "$(sed -n 2p "$dir/$exe.out" | sed 's/ ms=.*//')" "load ok"
        check "bind-$exe-conf-read" "$opened" "1"
        check "bind-$exe-static-windows" "$(sed -n 3p "$dir/$exe.out")" "calls EDA_GetStaticWindows=1 total=1 outstanding=0"
    else
        check "bind-$exe-load-fails" "$(sed -n 2p "$dir/$exe.out" | sed 's/ error=.*//')" "load failed"
        check "bind-$exe-conf-not-read" "$opened" "0"
        check "bind-$exe-no-host-call" "$(sed -n 3p "$dir/$exe.out")" "calls total=0 outstanding=0"
    fi
done

# The table itself: slots before the missing name are filled, the rest null.
for exe in quorvex-bind-check quorvex-bind-check-no-first quorvex-bind-check-no-last quorvex-bind-check-no-runmacro; do
    (cd "$dir" && timeout 60 "$WINE" "$QUORVEX_WIN_BUILD/$exe.exe" 2>/dev/null) >"$dir/$exe.out"
    check "$exe-status" "$?:$(grep -c '^FAIL' "$dir/$exe.out")" "0:0"
    cat "$dir/$exe.out"
done

# ------------------------------------------------------------ the diagnostic log stays off
# Drive J: is mapped to an empty folder for this run: the plug-in must create
# nothing there. The host's own write shows the drive works.
dir=$(plugin_dir nolog "$data/plugin.conf")
mkdir -p "$dir/jdrive"
ln -sfn "$dir/jdrive" "$WINEPREFIX/dosdevices/j:"
cat >"$dir/s.txt" <<'EOF'
write J:\probe.txt x
delete J:\probe.txt
dll .\Quorvex.dll
load
send bob@evil.example - -
send ann@example.com - -
unload
EOF
host_run "$dir" s.txt >"$dir/s.out"
rm -f "$WINEPREFIX/dosdevices/j:"
check "nolog-drive-j-writable" "$(head -n2 "$dir/s.out" | tr '\n' ';')" "write ok bytes=1;delete ok;"
check "nolog-plugin-ran" "$(grep -c '^send result=' "$dir/s.out")" "2"
check "nolog-no-file-on-j" "$(ls -A "$dir/jdrive")" ""

# ------------------------------------------------------------ the diagnostic log, switched on
dir=$(scratch_dir log)
(cd "$dir" && timeout 60 "$WINE" "$QUORVEX_WIN_BUILD/quorvex-log-check.exe" . 2>/dev/null) >"$dir/log.out"
check "log-check-exit-status" "$?" "0"
cat "$dir/log.out"

finish
