#!/usr/bin/env bash
# scripts/wine-lib.sh without Wine: the probe decides by trying the 32-bit
# loader found beside `wineserver`, and the environment names the loader and
# server of the chosen width by path. Fake loader folders stand in for
# Debian's; a file the kernel refuses to run stands in for the 32-bit loader
# on a machine without 32-bit support; a folder of fake binfmt_misc entries
# stands in for the kernel's list of registered emulators.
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
    # The head of a 32-bit x86 program (class 1, machine 3, OS/ABI 3),
    # cut short so that no kernel runs it.
    i386) printf '\177ELF\001\001\001\003\000\000\000\000\000\000\000\000\002\000\003\000cut short' >"$lib/wine" ;;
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
    QUORVEX_BINFMT_DIR=$work/no-binfmt PATH="$work/$name/bin:/usr/bin:/bin" wine_probe
    check "probe-$name-decision" "$WINE_RUNS_32 $WINE_BITS" "$want $bits"
    check "probe-$name-reason" "$WINE_PROBE_REASON" "$reason"
done <<CASES
runs|1|32|*starts*wine-8.0*
refused|0|64|*does not start*exit 126*Exec format error*
missing|0|64|*$work/missing/lib/wine is not installed
CASES

# fake_binfmt DIR STATUS ENTRY: a binfmt_misc folder whose status reads
# STATUS, with one entry as the kernel shows it: qemu-i386 (the entry that
# qemu-user registers: the mask ignores the OS/ABI byte), the same disabled,
# qemu-arm (another machine), script (matches the head of the fake loader
# that runs), extension (matches by file name only) or none.
fake_binfmt() {
    local dir=$1 entry=$1/$3
    mkdir -p "$dir"
    printf '%s\n' "$2" >"$dir/status"
    : >"$dir/register"
    case $3 in
    qemu-i386 | qemu-i386-off)
        printf '%s\ninterpreter /usr/libexec/qemu-binfmt/i386-binfmt-P\nflags: POCF\noffset 0\nmagic 7f454c4601010100000000000000000002000300\nmask fffffffffffefe00fffffffffffffffffeffffff\n' \
            "$([ "$3" = qemu-i386 ] && echo enabled || echo disabled)" >"$entry" ;;
    qemu-arm)
        printf 'enabled\ninterpreter /usr/libexec/qemu-binfmt/arm-binfmt-P\nflags: POCF\noffset 0\nmagic 7f454c4601010100000000000000000002002800\nmask ffffffffffffff00fffffffffffffffffeffffff\n' >"$entry" ;;
    script) printf 'enabled\ninterpreter /usr/bin/fake-emulator\nflags: \noffset 2\nmagic 2f62696e2f7368\n' >"$entry" ;;
    extension) printf 'enabled\ninterpreter /usr/bin/fake-emulator\nflags: \nextension .exe\n' >"$entry" ;;
    esac
}

# An emulator registered for the loader's kind of program decides before any
# try: the probe says so and takes the 64-bit route.
# name|loader|binfmt status|entry|WINE_RUNS_32 WINE_BITS|pattern the reason must match
while IFS='|' read -r name loader status entry want reason; do
    fake_wine "$name" "$loader"
    fake_binfmt "$work/$name/binfmt" "$status" "$entry"
    WINE_RUNS_32=unset
    WINE_BITS=unset
    QUORVEX_BINFMT_DIR=$work/$name/binfmt PATH="$work/$name/bin:/usr/bin:/bin" wine_probe
    check "binfmt-$name-decision" "$WINE_RUNS_32 $WINE_BITS" "$want"
    check "binfmt-$name-reason" "$WINE_PROBE_REASON" "$reason"
done <<CASES
qemu-for-i386|i386|enabled|qemu-i386|0 64|*only through the emulator /usr/libexec/qemu-binfmt/i386-binfmt-P (entry qemu-i386) registered in $work/qemu-for-i386/binfmt*
qemu-entry-disabled|i386|enabled|qemu-i386-off|0 64|*does not start*
binfmt-disabled|i386|disabled|qemu-i386|0 64|*does not start*
qemu-for-arm-only|i386|enabled|qemu-arm|0 64|*does not start*
matches-the-loader-at-its-offset|runs|enabled|script|0 64|*only through the emulator /usr/bin/fake-emulator (entry script)*
binfmt-off-script-entry|runs|disabled|script|1 32|*starts*wine-8.0*
extension-entry|runs|enabled|extension|1 32|*starts*wine-8.0*
no-entry|runs|enabled|none|1 32|*starts*wine-8.0*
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
