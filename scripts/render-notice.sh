#!/usr/bin/env bash
# Renders docs/notice.png: the real notice box of the real Quorvex.dll, raised
# by the test host under Wine on a private virtual display with Japanese fonts,
# for a refused send under the sample Quorvex.conf.
# Usage: scripts/render-notice.sh [BUILD_DIR] [OUTPUT_PNG]
#   BUILD_DIR  a configured Windows build (default: build/win, or build/win64
#              where this machine cannot run 32-bit programs; built here)
#   OUTPUT_PNG where to write the picture (default docs/notice.png)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. "$root/scripts/wine-lib.sh"

# Always a display of our own: a screenshot of the developer's screen would
# catch whatever else is on it.
trap stop_virtual_display EXIT
start_virtual_display
if [ $# -lt 1 ]; then
    # The 32-bit product where this machine runs it; the x86_64 test build,
    # whose box is the same, where it does not.
    wine_probe
    build=$(windows_build_dir "$WINE_BITS")
    windows_configure "$WINE_BITS"
else
    build=$1
fi
output=${2:-$root/docs/notice.png}
product() { windows_product "$build" "$1"; }
if [ $# -lt 1 ]; then
    ninja -C "$build" -j2 "$(product dll-target)" "$(product host-target)"
fi

convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

wine_environment "$build/notice-wine" "$(product bits)"
make_wine_prefix
# Japanese Windows draws dialogs in MS UI Gothic; IPA P Gothic is the closest
# free font with the same proportional kana and kanji.
for face in "MS UI Gothic" "MS Shell Dlg" "MS Shell Dlg 2" "MS PGothic" "Tahoma"; do
    "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d IPAPGothic /f >/dev/null 2>&1
done
# The close button is a Marlett glyph; without the font it shows a letter.
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
"$WINESERVER" -w

work=$build/notice-work
rm -rf "$work"
mkdir -p "$work"
cp "$(product dll)" "$work/Quorvex.dll"
cp "$(product host)" "$work/quorvex-host.exe"
cp examples/Quorvex.conf "$work/Quorvex.conf"
cat > "$work/notice.txt" <<'EOF'
# Taro may write to the partner, not to this address: the box names it.
window Mail\s-\sFrom:\s\staro@example.com
load
send mallory@evil.example - -
EOF

(cd "$work" && "$WINE" quorvex-host.exe --notice-hold 6000 notice.txt > transcript.txt 2>/dev/null) &
host=$!

# The box is a top-level X window named after its caption.
box=
for _ in $(seq 1 100); do
    box=$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Quorvex\":" { print $1; exit }')
    [ -n "$box" ] && break
    sleep 0.2
done
if [ -z "$box" ]; then
    wait "$host" || true
    echo "render-notice.sh: no notice box appeared; host transcript:" >&2
    cat "$work/transcript.txt" >&2
    exit 1
fi
sleep 1  # let Wine finish painting the text
import -window "$box" "$work/notice-raw.png"
wait "$host"
"$WINESERVER" -k || true

if ! grep -q '^send result=2 release=1 notice=1' <(tr -d '\r' < "$work/transcript.txt"); then
    echo "render-notice.sh: the send was not refused with one notice:" >&2
    cat "$work/transcript.txt" >&2
    exit 1
fi
# No timestamps or other metadata, so an unchanged box gives the same file.
"$convert" "$work/notice-raw.png" -strip "$output"
echo "render-notice.sh: $output"
