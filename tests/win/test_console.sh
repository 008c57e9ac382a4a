#!/usr/bin/env bash
# quorvex-check.exe writing to a real Windows console: each case runs the
# tool in a console of its own (quorvex-console-read.exe creates it with the
# given output code page and reads the screen back as characters), so what
# is checked is what a user at cmd.exe or PowerShell reads. By default the
# text must read right whatever the console's code page; --encoding cp932
# writes the raw bytes of the message box, which read right in code page 932
# only. Redirected output (a file) is the contract table's concern.
set -uo pipefail
. "$(dirname "$0")/lib.sh"

reader=$QUORVEX_WIN_BUILD/quorvex-console-read.exe
exe=$QUORVEX_WIN_BUILD/tools/quorvex-check.exe
for program in "$reader" "$exe"; do
    if [ ! -f "$program" ]; then
        echo "FAIL console: $program is not built"
        exit 1
    fi
done

dir=$(scratch_dir console)
cp "$QUORVEX_SOURCE"/tests/tool/data/*.conf "$dir/"
# A test file whose verdict is written in Japanese: the complaint quotes it.
printf 'allowed | | ann@office.example\n許可 | | ann@office.example\n' > "$dir/japanese_verdict.txt"

# run_console CODEPAGE ARGS...: the screen after the tool ran with ARGS.
run_console() {
    local codepage=$1
    shift
    win_run "$dir" "$reader" "$codepage" "$exe" "$@" | tr -d '\r'
}

general=$'refused\nなんか駄目です。。。\n送信先を見直すか、設定(Quorvex.conf)を見直してください。\nexit=2'
listing=$'refused\n許可されていないアドレス(山田@evil.example\n)があります。。。\n送信先を見直すか、設定(Quorvex.conf)を見直してください。\nexit=2'
complaint=$'quorvex-check: japanese_verdict.txt:2: the verdict must be "allowed" or "refused", not "許可"\nexit=1'
refuse=(--config basic.conf --to zed@evil.example)

# check_console NAME WANT CODEPAGE ARGS...
check_console() {
    local name=$1 want=$2
    shift 2
    check "console: $name" "$(run_console "$@")" "$want"
}
check_console "general notice, Japanese console (code page 932)" "$general" 932 "${refuse[@]}"
check_console "general notice, US console (code page 437)" "$general" 437 "${refuse[@]}"
check_console "general notice, UTF-8 console (code page 65001)" "$general" 65001 "${refuse[@]}"
check_console "listing of a typed Japanese entry, code page 437" "$listing" 437 \
    --config sjis.conf --to 山田@evil.example
check_console "a complaint quoting Japanese on standard error, code page 437" "$complaint" 437 \
    --config basic.conf --test japanese_verdict.txt
check_console "--encoding cp932: the raw bytes read right in code page 932" "$general" 932 \
    "${refuse[@]}" --encoding cp932

# The raw bytes are what was asked for: in a US console they are not Japanese.
name="console: --encoding cp932 writes bytes, not characters (code page 437 shows other characters)"
got=$(run_console 437 "${refuse[@]}" --encoding cp932)
if [[ $got == refused$'\n'* ]] && [[ $got != *なんか駄目です* ]] && [[ $got == *exit=2 ]]; then
    pass "$name"
else
    fail "$name" "got '$got'"
fi
finish
