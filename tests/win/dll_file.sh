#!/usr/bin/env bash
# The product's files, checked without running them (so on every machine,
# whether or not it runs 32-bit programs): Quorvex.dll is a 32-bit x86 DLL
# with its two exports at their fixed ordinals, imports from system DLLs
# only, carries its version resource and keeps the calling contract of the
# host (cdecl, 32-bit arguments) in its machine code; quorvex-check.exe is a
# 32-bit x86 console program. QUORVEX_WIN_BUILD is the 32-bit build tree.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/../../scripts/wine-lib.sh"
# binutils may answer in the caller's language; its output is parsed here.
objdump="env LC_ALL=C i686-w64-mingw32-objdump"
# The products and the width the compiler built them for, as the build tree
# lists them; the product is 32-bit, and its files must be what the list says.
bits=$(windows_product "$QUORVEX_WIN_BUILD" bits)
check "product-built-32-bit" "$bits" "32"
case $bits in
32) pe_format=pei-i386 ;;
*) pe_format=pei-x86-64 ;;
esac
dll=$(windows_product "$QUORVEX_WIN_BUILD" dll)
tool=$(windows_product "$QUORVEX_WIN_BUILD" check)
for file in "$dll" "$tool"; do
    if [ ! -f "$file" ]; then
        fail "built $(basename "$file")" "missing: $file"
        finish
        exit
    fi
done

# ------------------------------------------------------------ Quorvex.dll
# The name table maps each name to its index in the address table; with
# ordinal base 1, index 0 is ordinal 1.
exports=$($objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s*\[ *[0-9]+\]' | tr -s ' \t' ' ' | sed 's/^ //')
check "exports-by-name" "$exports" $'[ 0] EDH_OnCmdProc\n[ 1] EDH_OnHandleEvent'
check "export-ordinal-base" "$($objdump -p "$dll" | awk '/^Ordinal Base/{print $3; exit}')" "1"
address_table=$($objdump -p "$dll" | grep -E '\+base\[' | sed -E 's/.*\+base\[ *([0-9]+)\] ([0-9a-f]+).*/\1=\2/' | tr '\n' ' ')
imagebase=$($objdump -p "$dll" | awk '/^ImageBase/{print $2}')
rva_of() { printf '%x' $((0x$(i686-w64-mingw32-nm "$dll" | awk -v s="$1" '$3==s{print $1}') - 0x$imagebase)); }
check "export-ordinals" "$address_table" "1=$(rva_of _EDH_OnCmdProc) 2=$(rva_of _EDH_OnHandleEvent) "
imports=$($objdump -p "$dll" | awk '/DLL Name:/{print tolower($3)}' | sort | tr '\n' ' ')
unexpected=$(for name in $imports; do
    case $name in kernel32.dll | user32.dll | msvcrt.dll | advapi32.dll | gdi32.dll) ;; *) echo -n "$name " ;; esac
done)
check "imports-system-only" "$unexpected" ""
check "imports-kernel32-present" "$(grep -c kernel32.dll <<<"$imports")" "1"
check "machine-$bits-bit" "$($objdump -f "$dll" | grep -oE 'pei-[a-z0-9-]+' | head -n1)" "$pe_format"

# The version the build is for (project(VERSION)): its four numbers are the
# file and product version of the resource's fixed part and of its strings,
# however the strings write them.
project_version=$(windows_product "$QUORVEX_WIN_BUILD" version)
check "version-from-the-build" "$(grep -cxE '[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+' <<<"$project_version")" "1"
version=$(python3 "$here/version_info.py" "$dll")
# four_numbers TEXT: the numbers in TEXT as N.N.N.N, without leading zeros.
four_numbers() { grep -oE '[0-9]+' <<<"$1" | sed -E 's/^0+([0-9])/\1/' | paste -sd.; }
for field in file_version product_version "string FileVersion" "string ProductVersion"; do
    check "version-numbers $field" "$(four_numbers "$(sed -n "s/^$field=//p" <<<"$version")")" "$project_version"
done
version_cases=(
    "file_os=00040004" "file_type=2" "string_table=041104b0" "translation=0411,04b0"
    "string FileDescription=Quorvex" "string InternalName=Quorvex" "string ProductName=Quorvex"
    "string OriginalFilename=Quorvex.dll" "string LegalCopyright=Copyright (C) 2026 Quorvex Project"
    "string Comments=" "string CompanyName=" "string LegalTrademarks=" "string PrivateBuild="
    "string SpecialBuild="
)
for want in "${version_cases[@]}"; do
    if grep -qxF -- "$want" <<<"$version"; then pass "version $want"; else fail "version $want" "not in: $(tr '\n' ';' <<<"$version")"; fi
done
check "version-one-string-table" "$(grep -c '^string_table=' <<<"$version")" "1"

# The calling contract that only the 32-bit file carries, read from its
# machine code: the exports and the host's functions are cdecl with 32-bit
# arguments, Windows' own functions are callee-cleaned (calling_contract.py,
# first on its own small listings, each with one fault, then on the DLL).
# python_checks NAME SCRIPT [ARGS...]: relays a script's PASS/FAIL lines; its
# failing exit counts once, and as a failure of its own when it printed no
# FAIL line (it broke down).
python_checks() {
    local name=$1 out status
    shift
    out=$(python3 "$@" 2>&1)
    status=$?
    echo "$out"
    if [ "$status" -ne 0 ]; then
        if grep -q '^FAIL' <<<"$out"; then lib_failures=$((lib_failures + 1)); else fail "$name" "exited $status"; fi
    fi
}
python_checks "contract-reader" "$here/calling_contract_test.py"
python_checks "calling-contract" "$here/calling_contract.py" "$dll" "$here/../../src/plugin/host_api.h"

# ------------------------------------------------------------ quorvex-check.exe
check "tool-machine-$bits-bit" "$($objdump -f "$tool" | grep -oE 'pei-[a-z0-9-]+' | head -n1)" "$pe_format"
check "tool-console-subsystem" "$($objdump -p "$tool" | awk '/^Subsystem/{print $2}')" "00000003"

finish
