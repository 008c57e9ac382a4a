#!/usr/bin/env bash
# Builds the release zip that users unpack into their mail client's plug-in
# folder: build/package/Quorvex-<version>-win32.zip with the DLL, the dry-run
# tool, the sample configuration with its policy tests, the guides and the
# licences as Windows text files.
# Usage: scripts/package.sh   (from anywhere; builds build/win itself, or the
# Windows build tree named by QUORVEX_PACKAGE_BUILD)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=${QUORVEX_PACKAGE_BUILD:-$root/build/win}

. scripts/wine-lib.sh
windows_configure 32 "$build"
# The build writes its version and the paths of its products into a list at
# generate time.
product() { windows_product "$build" "$1" || exit 1; }
zip=$(release_zip "$build")
bits=$(product bits)
if [ "$bits" != 32 ]; then
    echo "package.sh: $build builds for $bits-bit Windows; the release is the 32-bit product" >&2
    exit 1
fi
dll_target=$(product dll-target)
check_target=$(product check-target)
ninja -C "$build" -j2 "$dll_target" "$check_target"

# Windows text: CR LF line ends. The picture of the notice has no place in a
# text file, so its line goes; the guide describes the box in words as well.
to_windows_text() {
    sed -e '/^!\[.*\](.*)$/d' -e 's/\r$//' -e 's/$/\r/' "$1"
}

stage=${zip%.zip}
rm -rf "$stage" "$zip"
mkdir -p "$stage"
cp "$(product dll)" "$stage/Quorvex.dll"
cp "$(product check)" "$stage/quorvex-check.exe"
# Symbols are of no use to users and double the size; exports, imports and
# the version resource stay.
i686-w64-mingw32-strip --strip-all "$stage/Quorvex.dll" "$stage/quorvex-check.exe"
# Already Windows text in the repository (the configuration Shift_JIS, the
# policy tests UTF-8 with a byte-order mark, both CR LF): copied byte for byte.
cp examples/Quorvex.conf "$stage/Quorvex.conf"
cp examples/Quorvex-tests.txt "$stage/Quorvex-tests.txt"
to_windows_text docs/guide-ja.md | iconv -f UTF-8 -t CP932 > "$stage/README-ja.txt"
to_windows_text docs/guide-en.md > "$stage/README-en.txt"
to_windows_text LICENSE > "$stage/LICENSE.txt"
# The Public Suffix List built into quorvex-check.exe is under the MPL-2.0,
# which asks for its licence and the way to its source to go with it.
mkdir -p "$stage/licenses"
cat third_party/publicsuffix/package-notice.txt third_party/publicsuffix/MPL-2.0.txt |
    to_windows_text - > "$stage/licenses/public-suffix-list-MPL-2.0.txt"

# Fixed file times and order keep the zip the same from one run to the next
# as long as its inputs are.
stamp=$(git log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || date +%Y%m%d%H%M.%S)
touch -t "$stamp" "$stage"/* "$stage"/licenses/*
files=(Quorvex.dll Quorvex.conf Quorvex-tests.txt quorvex-check.exe README-ja.txt README-en.txt LICENSE.txt
    licenses/public-suffix-list-MPL-2.0.txt)
(cd "$stage" && zip -q -X -D "$zip" "${files[@]}")
echo "package.sh: $zip"
