#!/usr/bin/env bash
# The start-up figures of the real Quorvex.dll under Wine, from the
# transcripts that the Windows stage's run of cases/startup left (a
# 10,000-line configuration next to it, and none): how long LoadLibrary took
# (the fastest of three fresh processes, and once without the file) and the
# process's private memory after the load. The machine is shared, so the
# figures are printed, not judged; that each was read is checked.
set -u
. "$(dirname "$0")/lib.sh"

# load_ms CASE, private_bytes CASE: the figures in a case's transcript.
load_ms() { sed -n 's/^load ok ms=\([0-9.]*\)$/\1/p' "$(case_dir startup "$1")/transcript.raw"; }
private_bytes() { sed -n 's/^stats private_bytes=\([0-9]*\) .*/\1/p' "$(case_dir startup "$1")/transcript.raw"; }

dir=$(case_dir startup ten-thousand-lines)
printf 'dll .\\Quorvex.dll\nload\n' >"$dir/load.txt"
times=($(load_ms ten-thousand-lines))
# Two more fresh processes: the least disturbed start-up is the figure.
for _ in 1 2; do
    times+=($(win_run "$dir" "$QUORVEX_WIN_BUILD/quorvex-host.exe" load.txt |
        sed -n 's/^load ok ms=\([0-9.]*\)$/\1/p'))
done
# figure NAME VALUE: prints the figure; a figure missing from the
# transcripts (cases/startup not run first, or a changed line) fails.
figure() {
    echo "$1 $2"
    if [[ $2 =~ ^[0-9]+(\.[0-9]+)?$ ]]; then pass "$1-read"; else fail "$1-read" "no figure in $(case_dir startup "")"; fi
}
echo "startup_ms_10000_lines_runs ${times[*]}"
check "startup-runs-read" "${#times[@]}" 3
figure startup_ms_10000_lines "$(printf '%s\n' "${times[@]}" | sort -g | head -n1)"
figure startup_ms_no_config "$(load_ms no-config)"
figure startup_private_bytes_10000_lines "$(private_bytes ten-thousand-lines)"
figure startup_private_bytes_no_config "$(private_bytes no-config)"
finish
