#!/usr/bin/env bash
# scripts/wine-lib.sh without Wine: the probe decides by trying the 32-bit
# loader found beside `wineserver`, and the environment names the loader and
# server of the chosen width by path. Fake loader folders stand in for
# Debian's; a file the kernel refuses to run stands in for the 32-bit loader
# on a machine without 32-bit support.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-lib.sh"

failures=0
check() {
    # shellcheck disable=SC2053 # WANT is a pattern
    if [[ $2 == $3 ]]; then echo "PASS $1"; else echo "FAIL $1: got '$2', want '$3'"; failures=$((failures + 1)); fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fake_wine NAME KIND: a folder $work/NAME/lib holding the loaders and a
# folder $work/NAME/bin whose wineserver links into it, as Debian lays them
# out. KIND of the 32-bit loader: runs, refused (not a program this kernel
# runs) or missing.
fake_wine() {
    local lib=$work/$1/lib bin=$work/$1/bin
    mkdir -p "$lib" "$bin"
    printf '#!/bin/sh\n' >"$lib/wineserver"
    chmod +x "$lib/wineserver"
    ln -s "$lib/wineserver" "$bin/wineserver"
    case $2 in
    runs) printf '#!/bin/sh\necho wine-8.0 "(Debian 8.0~repack-4)"\n' >"$lib/wine" ;;
    refused) printf '\177ELF\001\001\001\000not a program for this kernel' >"$lib/wine" ;;
    missing) return ;;
    esac
    chmod +x "$lib/wine"
}

# name|WINE_RUNS_32|WINE_BITS|pattern the reason must match
while IFS='|' read -r name want bits reason; do
    fake_wine "$name" "$name"
    WINE_RUNS_32=unset
    WINE_BITS=unset
    WINE_PROBE_REASON=
    PATH="$work/$name/bin:/usr/bin:/bin" wine_probe
    check "probe-$name-decision" "$WINE_RUNS_32 $WINE_BITS" "$want $bits"
    check "probe-$name-reason" "$WINE_PROBE_REASON" "$reason"
done <<CASES
runs|1|32|*starts*wine-8.0*
refused|0|64|*does not start*exit 126*Exec format error*
missing|0|64|*$work/missing/lib/wine is not installed
CASES

WINE_RUNS_32=unset
WINE_BITS=unset
PATH="$work/empty:/nonexistent" wine_probe
check "probe-no-wine-decision" "$WINE_RUNS_32 $WINE_BITS" "0 64"
check "probe-no-wine-reason" "$WINE_PROBE_REASON" "Wine is not installed*"

# bits|WINEARCH|loader|server
lib=$work/runs/lib
while IFS='|' read -r bits arch loader server; do
    got=$(
        PATH="$work/runs/bin:/usr/bin:/bin"
        wine_environment "$work/prefix" "$bits"
        echo "$WINEARCH|$WINE|$WINESERVER|$WINELOADER|$LC_ALL"
    )
    check "environment-$bits" "$got" "$arch|$lib/$loader|$lib/$server|$lib/$loader|ja_JP.UTF-8"
done <<CASES
32|win32|wine|wineserver32
64|win64|wine64|wineserver64
CASES
check "environment-bad-width" "$(PATH="$work/runs/bin:/usr/bin:/bin" wine_environment "$work/prefix" 16 2>&1; echo "status=$?")" \
    "*BITS is 32 or 64*status=1"
check "build-trees" "$(windows_build_dir 32) $(windows_build_dir 64)" "$root/build/win $root/build/win64"

# What a Windows build tree says of itself, from the list it writes.
tree=$work/tree
mkdir -p "$tree"
printf 'bits=32\nversion=1.22.3.40\ndll=/x/Quorvex.dll\n' >"$tree/quorvex-products.txt"
check "product-version" "$(windows_product "$tree" version)" "1.22.3.40"
check "product-dll" "$(windows_product "$tree" dll)" "/x/Quorvex.dll"
check "product-missing" "$(windows_product "$tree" host 2>&1; echo "status=$?")" "*no host in $tree/quorvex-products.txt*status=1"
check "product-no-list" "$(windows_product "$work/none" version 2>&1; echo "status=$?")" "*no version in*status=1"
check "release-zip" "$(release_zip "$tree")" "$root/build/package/Quorvex-1.22.3.40-win32.zip"
check "release-zip-no-version" "$(release_zip "$work/none" 2>/dev/null; echo "status=$?")" "status=1"

[ "$failures" -eq 0 ]
