#!/usr/bin/env bash
# Start-up of the real Quorvex.dll under Wine with a 10,000-line configuration
# next to it, and without one (cases/startup). Then the figures: how long
# LoadLibrary took (the fastest of three fresh processes, and once without
# the file) and the process's private memory after the load. The machine is
# shared, so the figures are printed, not judged.
set -u
. "$(dirname "$0")/lib.sh"
run_cases startup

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
echo "startup_ms_10000_lines_runs ${times[*]}"
echo "startup_ms_10000_lines $(printf '%s\n' "${times[@]}" | sort -g | head -n1)"
echo "startup_ms_no_config $(load_ms no-config)"
echo "startup_private_bytes_10000_lines $(private_bytes ten-thousand-lines)"
echo "startup_private_bytes_no_config $(private_bytes no-config)"
finish
