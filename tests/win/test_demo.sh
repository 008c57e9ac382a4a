#!/usr/bin/env bash
# The README's main command after set-up: scripts/demo.sh must build, load
# the real DLL with the sample configuration, and show one allowed and one
# refused message with the notice text in UTF-8.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

out=$(scratch_dir demo)/demo.out
QUORVEX_DEMO_PREFIX=$WINEPREFIX bash "$QUORVEX_SOURCE/scripts/demo.sh" >"$out" 2>&1
check "demo-status" "$?" "0"

want_lines=(
    "  Verdict: ALLOWED - the plug-in returned 0, the mail client sends it"
    "  Verdict: REFUSED - the plug-in returned 2, the mail client cancels the send"
    "  Message box shown to the user (caption \"Quorvex\"):"
    "    | 送信先を見直すか、設定(Quorvex.conf)を見直してください。"
    "Demo finished: both verdicts are the expected ones."
)
for line in "${want_lines[@]}"; do
    expect_line "demo-shows: $line" "$out" "$line"
done
# The allowed message comes first and shows no box.
check "demo-order" "$(grep -E '^  Verdict|Message box' "$out" | cut -c1-20 | tr '\n' ';')" \
    "  Verdict: ALLOWED -;  Verdict: REFUSED -;  Message box shown ;"
finish
