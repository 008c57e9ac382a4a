#!/usr/bin/env bash
# Rebuilds src/platform/posix/cp932_traits_table.h, the native build's copy
# of the Windows build's pattern traits: builds quorvex-dump-traits.exe and
# runs it under Wine in the Japanese locale, in a fresh prefix of its own.
# It uses the 32-bit product build where this machine runs 32-bit programs,
# else the x86_64 test build; the table's opening comment names the one used.
# Run it after a change of Boost or Wine; tests/win/test_traits.sh then tells
# whether the native build still judges as the Windows build does.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/wine-lib.sh

wine_probe
bits=$WINE_BITS
build=$(windows_build_dir "$bits")
windows_configure "$bits"
ninja -C "$build" -j2 quorvex-dump-traits

wine_environment "$QUORVEX_ROOT/build/wine-prefix-table-$bits" "$bits"
rm -rf "$WINEPREFIX"
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
table=src/platform/posix/cp932_traits_table.h
"$WINE" "$build/tests/traits/quorvex-dump-traits.exe" >"$table.new" 2>/dev/null
mv "$table.new" "$table"
echo "wrote $table from the $bits-bit build ($WINE)"
git diff --stat -- "$table"
