#!/usr/bin/env bash
# The main job, end to end: builds Quorvex.dll and the test host for Windows,
# puts the sample Quorvex.conf next to the DLL, and sends two sample messages
# through the real DLL in the host under Wine: one the allow-list permits and
# one it refuses. Prints each verdict and the notice the user would see, in
# UTF-8. Exits non-zero when a verdict is not the expected one.
# Where this machine cannot run 32-bit programs, the sends go through the
# x86_64 test build of the same sources under 64-bit Wine, and the demo says
# so; QUORVEX_WINE_BITS (32 or 64) chooses the build instead of finding out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/wine-lib.sh

conf=examples/Quorvex.conf
if [ ! -f "$conf" ]; then
    echo "demo: the sample configuration $conf is missing; the demo sends under it" >&2
    exit 1
fi

product=$(windows_build_dir 32)
bits=${QUORVEX_WINE_BITS:-}
if [ -n "$bits" ]; then
    why="The demo drives the $bits-bit build, as QUORVEX_WINE_BITS asks."
else
    wine_probe
    bits=$WINE_BITS
    why=
    if [ "$bits" = 64 ]; then
        why="This machine cannot run 32-bit programs, so the demo drives build/win64/Quorvex.dll, an x86_64 test build of the same sources under 64-bit Wine; the DLL to install on Windows is the 32-bit build/win/Quorvex.dll."
    fi
fi
build=$(windows_build_dir "$bits")
demo=$root/build/demo
# A prefix of its own, made once; the Wine test stage lends its own instead.
wine_environment "${QUORVEX_DEMO_PREFIX:-$root/build/demo-prefix-$bits}" "$bits"

echo "Building Quorvex.dll and the test host (mingw-w64, 32-bit)..."
windows_configure 32
ninja -C "$product" -j2 Quorvex.dll quorvex-host.exe >/dev/null
if [ "$bits" = 64 ]; then
    echo "Building the x86_64 test build of Quorvex.dll and the test host..."
    windows_configure 64
    ninja -C "$build" -j2 Quorvex.dll quorvex-host.exe >/dev/null
fi

trap end_wine_session EXIT

# The notice is a real message box: it needs a display, a virtual one here.
start_virtual_display

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making a Wine prefix in $WINEPREFIX (once)..."
    make_wine_prefix
fi

rm -rf "$demo"
mkdir -p "$demo/Plugins"
cp "$build/Quorvex.dll" "$demo/Plugins/"
cp "$conf" "$demo/Plugins/Quorvex.conf"

# Host text: the UTF-8 text in code page 932, every byte as \xHH.
host_text() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /\\x/g; s/^/\\x/'; }

sender='"山田 太郎" <taro@example.com>'
window="メッセージの作成 - From:  $sender"
# name|to|cc|bcc|expected result
messages=(
    "allowed|ann@example.com|jiro@partner.example.net|archive@example.com|0"
    "refused|ann@example.com|friend@mail.example.org|archive@example.com|2"
)
{
    echo 'dll Plugins\Quorvex.dll'
    echo 'load'
    echo "window $(host_text "$window")"
    for m in "${messages[@]}"; do
        IFS='|' read -r name to cc bcc _ <<<"$m"
        echo "echo $name"
        echo "send $to $cc $bcc"
    done
} >"$demo/demo.txt"

transcript=$(cd "$demo" && timeout 120 "$WINE" "$build/quorvex-host.exe" demo.txt 2>/dev/null)
if ! grep -q '^load ok' <<<"$transcript"; then
    echo "demo: the host could not load Quorvex.dll:" >&2
    echo "$transcript" >&2
    exit 1
fi

echo
echo "Quorvex demo: the real Quorvex.dll in the test mail client, under Wine"
[ -n "$why" ] && echo "$why"
echo "Configuration: $conf (next to the DLL as Quorvex.conf)"
echo "Sender line of the window: From:  $sender"
status=0
for m in "${messages[@]}"; do
    IFS='|' read -r name to cc bcc want <<<"$m"
    part=$(awk -v n="$name" '/^echo /{on = ($2 == n); next} on' <<<"$transcript")
    result=$(grep -o '^send result=[0-9-]*' <<<"$part" | cut -d= -f2)
    echo
    echo "Message ($name sample)"
    echo "  To:  $to"
    echo "  Cc:  $cc"
    echo "  Bcc: $bcc"
    case $result in
    0) echo "  Verdict: ALLOWED - the plug-in returned 0, the mail client sends it" ;;
    2) echo "  Verdict: REFUSED - the plug-in returned 2, the mail client cancels the send" ;;
    *) echo "  Verdict: unexpected result '$result'" ;;
    esac
    notice=$(grep '^notice-utf8 ' <<<"$part" | sed 's/^notice-utf8 //') || true
    if [ -n "$notice" ]; then
        echo "  Message box shown to the user (caption \"Quorvex\"):"
        printf '%s\n' "$notice" | sed 's/\\r\\n/\n/g; s/\\n/\n/g' | sed 's/^/    | /'
    fi
    if [ "$result" != "$want" ]; then
        echo "  (expected result $want)"
        status=1
    fi
done
echo
[ "$status" -eq 0 ] && echo "Demo finished: both verdicts are the expected ones."
exit "$status"
