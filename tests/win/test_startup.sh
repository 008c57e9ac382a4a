#!/usr/bin/env bash
# Start-up of the real Quorvex.dll under Wine with a 10,000-line configuration
# next to it: prints how long LoadLibrary took (the fastest of three fresh
# processes, and once without the file for comparison),
# then checks that the load went through and that rules from the first and
# from the very last line of the file decide sends as they should. The
# figures are printed only; the machine is shared, so they are not judged.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

# 10,000 lines, CR LF: a comment, 999 default rules (user<i>, keys rotating
# ALL, TO, CC, BCC), then 180 sections of 50 lines for the senders boss<k>,
# each a header and 49 lines of TO rules for partner<k>-<j> with a comment
# every tenth line.
make_config() {
    awk 'BEGIN {
        keys[0] = "ALL"; keys[1] = "TO"; keys[2] = "CC"; keys[3] = "BCC"
        printf "# 10,000-line allow-list for the start-up test\r\n"
        for (i = 0; i < 999; i++) printf "%s=^user%d@corp\\.example$\r\n", keys[i % 4], i
        for (k = 0; k < 180; k++) {
            printf "[^boss%d@corp\\.example$]\r\n", k
            for (p = 1; p <= 49; p++) {
                if (p % 10 == 0) printf "# group %d\r\n", p
                else printf "TO=^partner%d-%d@firm\\.example$\r\n", k, p
            }
        }
    }'
}

dir=$(plugin_dir startup)
make_config >"$dir/Quorvex.conf"
check startup-config-lines "$(wc -l <"$dir/Quorvex.conf")" 10000

cat >"$dir/s.txt" <<'EOF'
dll .\Quorvex.dll
load
stats
echo case=first-default-rule
send user0@corp.example - -
echo case=stranger-refused
send stranger@elsewhere.example - -
window Quorvex\shost\s-\sFrom:\s\sboss179@corp.example
echo case=last-line-rule
send partner179-49@firm.example - -
echo case=comment-is-no-rule
send partner179-40@firm.example - -
echo case=other-section-rule-refused
send partner7-1@firm.example - -
EOF
out=$dir/transcript.txt
host_run "$dir" s.txt >"$out"
check startup-host-exit $? 0

load_line=$(grep '^load ' "$out")
if [[ "$load_line" =~ ^load\ ok\ ms=([0-9.]+)$ ]]; then
    pass startup-load
    times=("${BASH_REMATCH[1]}")
    # Two more fresh processes: the least disturbed start-up is the figure.
    printf 'dll .\\Quorvex.dll\nload\n' >"$dir/load.txt"
    for _ in 1 2; do
        again=$(host_run "$dir" load.txt | grep '^load ')
        [[ "$again" =~ ^load\ ok\ ms=([0-9.]+)$ ]] && times+=("${BASH_REMATCH[1]}")
    done
    echo "startup_ms_10000_lines_runs ${times[*]}"
    echo "startup_ms_10000_lines $(printf '%s\n' "${times[@]}" | sort -g | head -n1)"
else
    fail startup-load "got '$load_line', want 'load ok ms=<float>'"
fi
check first-default-rule "$(segment "$out" first-default-rule | grep '^send ')" "send result=0 release=1 notice=0"
check stranger-refused "$(segment "$out" stranger-refused | grep '^send ')" "send result=2 release=1 notice=1"
check last-line-rule "$(segment "$out" last-line-rule | grep '^send ')" "send result=0 release=1 notice=0"
check comment-is-no-rule "$(segment "$out" comment-is-no-rule | grep '^send ')" "send result=2 release=1 notice=1"
check other-section-rule-refused "$(segment "$out" other-section-rule-refused | grep '^send ')" \
    "send result=2 release=1 notice=1"

# The same start-up without a configuration file, for comparison.
bare=$(plugin_dir startup-no-config)
printf 'dll .\\Quorvex.dll\nload\nstats\n' >"$bare/s.txt"
host_run "$bare" s.txt >"$bare/transcript.txt"
bare_line=$(grep '^load ' "$bare/transcript.txt")
if [[ "$bare_line" =~ ^load\ ok\ ms=([0-9.]+)$ ]]; then
    pass startup-load-no-config
    echo "startup_ms_no_config ${BASH_REMATCH[1]}"
else
    fail startup-load-no-config "got '$bare_line', want 'load ok ms=<float>'"
fi

# The process's private memory after the load, with and without the file.
with_file=$(grep -o '^stats private_bytes=[0-9]*' "$out" | cut -d= -f2)
without_file=$(grep -o '^stats private_bytes=[0-9]*' "$bare/transcript.txt" | cut -d= -f2)
if [ -n "$with_file" ] && [ -n "$without_file" ]; then
    echo "startup_private_bytes_10000_lines $with_file"
    echo "startup_private_bytes_no_config $without_file"
fi

finish
