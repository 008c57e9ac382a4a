#!/usr/bin/env bash
# Checks the release zip as a user receives it: builds it with package.sh,
# unpacks it, checks the file list, encodings and line ends, then loads the
# packaged DLL with the packaged Quorvex.conf in the test host under Wine and
# runs the packaged quorvex-check.exe (where this machine cannot run 32-bit
# programs, the x86_64 test build of the same sources stands in for those
# two, and the script says so). Prints PASS/FAIL lines; non-zero exit
# on any failure. QUORVEX_PACKAGE_BUILD names another Windows build tree.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. "$root/scripts/wine-lib.sh"

# The notice box of the Wine sends needs a display; a private one if none.
if [ -z "${DISPLAY:-}" ]; then
    trap stop_virtual_display EXIT
    start_virtual_display || exit 1
fi

build=${QUORVEX_PACKAGE_BUILD:-$root/build/win}

failures=0
pass() { echo "PASS $1"; }
fail() { echo "FAIL $1${2:+: $2}"; failures=$((failures + 1)); }
check() { if [ "$2" == "$3" ]; then pass "$1"; else fail "$1" "got '$2', want '$3'"; fi; }

if ! scripts/package.sh; then
    fail package "scripts/package.sh failed"
    exit 1
fi
pass package
zip=$(release_zip "$build")

unpacked=$root/build/package/unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
if ! unzip -q "$zip" -d "$unpacked"; then
    fail unzip "cannot unpack $zip"
    exit 1
fi

# --- contents -----------------------------------------------------------
got=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
want=$(printf '%s\n' LICENSE.txt Quorvex.conf Quorvex-tests.txt Quorvex.dll README-en.txt README-ja.txt \
    quorvex-check.exe licenses/public-suffix-list-MPL-2.0.txt | sort | tr '\n' ' ')
check "zip holds exactly the release files" "$got" "$want"

check "Quorvex.conf is the sample, byte for byte" \
    "$(cmp -s "$unpacked/Quorvex.conf" examples/Quorvex.conf && echo same || echo differs)" same
check "Quorvex-tests.txt is the sample's, byte for byte" \
    "$(cmp -s "$unpacked/Quorvex-tests.txt" examples/Quorvex-tests.txt && echo same || echo differs)" same
check "Quorvex-tests.txt starts with a UTF-8 byte-order mark, so Notepad keeps it UTF-8" \
    "$(head -c 3 "$unpacked/Quorvex-tests.txt" | od -An -tx1 | tr -d ' ')" efbbbf

# The width the build tree says its compiler built for, in the words of
# `file`; the release is the 32-bit product.
product_bits=$(windows_product "$build" bits)
product_version=$(windows_product "$build" version)
check "the packaged build is 32-bit" "$product_bits" 32
case $product_bits in
32) pe="PE32" machine="Intel 80386" ;;
*) pe="PE32+" machine="x86-64" ;;
esac
# name|file|pattern that `file` must report
while IFS='|' read -r name path want_type; do
    type=$(file -b "$unpacked/$path")
    if [[ $type == *"$want_type"* ]]; then pass "$name"; else fail "$name" "got '$type', want '*$want_type*'"; fi
done <<EOF
Quorvex.dll is a $product_bits-bit Windows DLL|Quorvex.dll|$pe executable (DLL)
Quorvex.dll is for the build's machine|Quorvex.dll|$machine
quorvex-check.exe is a $product_bits-bit console program|quorvex-check.exe|$pe executable (console) $machine
EOF

# --- encodings ----------------------------------------------------------
# name|file|encoding the file must decode from|encoding it must not be valid in (or -)
while IFS='|' read -r name path encoding not_encoding; do
    file=$unpacked/$path
    if ! iconv -f "$encoding" -t UTF-16LE "$file" > /dev/null 2>&1; then
        fail "$name" "$path does not decode as $encoding"
        continue
    fi
    # A round trip through UTF-8 must give back the very same bytes.
    if ! iconv -f "$encoding" -t UTF-8 "$file" | iconv -f UTF-8 -t "$encoding" | cmp -s - "$file"; then
        fail "$name" "$path does not survive a $encoding round trip"
        continue
    fi
    if [ "$not_encoding" != - ] && iconv -f "$not_encoding" -t UTF-16LE "$file" > /dev/null 2>&1; then
        fail "$name" "$path is also valid $not_encoding: not converted?"
        continue
    fi
    pass "$name"
done <<'EOF'
README-ja.txt is Shift_JIS|README-ja.txt|CP932|UTF-8
Quorvex.conf is Shift_JIS|Quorvex.conf|CP932|UTF-8
README-en.txt is UTF-8|README-en.txt|UTF-8|-
Quorvex-tests.txt is UTF-8|Quorvex-tests.txt|UTF-8|-
LICENSE.txt is ASCII|LICENSE.txt|ASCII|-
the Public Suffix List's licence is ASCII|licenses/public-suffix-list-MPL-2.0.txt|ASCII|-
EOF

check "README-ja.txt carries the Japanese guide" \
    "$(iconv -f CP932 -t UTF-8 "$unpacked/README-ja.txt" | head -1 | tr -d '\r')" "# Quorvex 利用ガイド"
check "README-en.txt carries the English guide" \
    "$(head -1 "$unpacked/README-en.txt" | tr -d '\r')" "# Quorvex user's guide"
check "LICENSE.txt names the copyright holder" \
    "$(grep -c '^Copyright (c) 2026 Quorvex Project' "$unpacked/LICENSE.txt")" 1
# The list built into quorvex-check.exe goes with its licence, the way to its
# source, and a word in both guides.
psl_licence=$unpacked/licenses/public-suffix-list-MPL-2.0.txt
check "the Public Suffix List's licence file says what it covers, then gives the MPL-2.0" \
    "$(tr -d '\r' < "$psl_licence" | cmp -s - <(cat third_party/publicsuffix/package-notice.txt \
        third_party/publicsuffix/MPL-2.0.txt) && echo same || echo differs)" same
check "the Public Suffix List's licence file holds the MPL-2.0 to its end" \
    "$(grep -c -e '^Mozilla Public License Version 2.0' -e '^Exhibit B - "Incompatible With Secondary Licenses" Notice' \
        "$psl_licence")" 2
for readme in README-en.txt:UTF-8 README-ja.txt:CP932; do
    check "${readme%:*} names the Public Suffix List's licence file" \
        "$(iconv -f "${readme#*:}" -t UTF-8 "$unpacked/${readme%:*}" | grep -c 'licenses/public-suffix-list-MPL-2\.0\.txt' |
            sed 's/^[1-9][0-9]*$/named/')" named
done

# --- line ends ------------------------------------------------------------
# Every line feed follows a carriage return, no carriage return stands
# alone, and the last line is ended.
line_ends() {
    python3 - "$1" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
lf = data.count(b'\n')
crlf = data.count(b'\r\n')
cr = data.count(b'\r')
if lf == 0:
    print('no lines')
elif crlf != lf:
    print(f'{lf - crlf} bare LF')
elif cr != crlf:
    print(f'{cr - crlf} lone CR')
elif not data.endswith(b'\r\n'):
    print('last line not ended')
else:
    print('CR LF')
EOF
}
for path in README-ja.txt README-en.txt LICENSE.txt licenses/public-suffix-list-MPL-2.0.txt Quorvex.conf Quorvex-tests.txt; do
    check "$path has CR LF line ends" "$(line_ends "$unpacked/$path")" "CR LF"
done

# --- the packaged DLL in the test host under Wine -------------------------------
# Where this machine cannot run 32-bit programs, the x86_64 test build of the
# same sources stands in for the packaged DLL and tool; the packaged files
# were checked above without running them, and the sends still use the
# packaged Quorvex.conf.
wine_probe
bits=$WINE_BITS
if [ "$bits" = 32 ]; then
    runner_build=$build
    echo "test-package: the sends go through the packaged 32-bit Quorvex.dll and quorvex-check.exe, because this machine runs 32-bit programs ($WINE_PROBE_REASON)"
else
    runner_build=$(windows_build_dir 64)
    echo "test-package: the sends go through the x86_64 test build in $runner_build with the packaged Quorvex.conf, because this machine cannot run 32-bit programs ($WINE_PROBE_REASON)"
    if ! windows_configure 64; then
        fail "x86_64 test build configures" "cmake failed for $runner_build"
        exit 1
    fi
fi
product_of() { windows_product "$runner_build" "$1"; }
host=$(product_of host)
targets=("$(product_of host-target)")
[ "$bits" = 64 ] && targets+=("$(product_of dll-target)" "$(product_of check-target)")
if [ -z "$host" ] || ! ninja -C "$runner_build" -j2 "${targets[@]}" > /dev/null; then
    fail "test host builds" "no host in $runner_build"
    exit 1
fi
if [ "$bits" = 32 ]; then
    run_dll=$unpacked/Quorvex.dll
    check_exe=$unpacked/quorvex-check.exe
else
    # The configuration belongs next to the DLL.
    run_dir=$root/build/package/x86_64
    rm -rf "$run_dir"
    mkdir -p "$run_dir"
    cp "$(product_of dll)" "$run_dir/Quorvex.dll"
    cp "$unpacked/Quorvex.conf" "$run_dir/Quorvex.conf"
    run_dll=$run_dir/Quorvex.dll
    check_exe=$(product_of check)
fi

wine_environment "$root/build/package-wine-$bits" "$bits"
if ! make_wine_prefix; then
    fail "Wine prefix" "no prefix in $WINEPREFIX"
    exit 1
fi

# run_wine DIR PROGRAM ARGS...: runs a Windows program in DIR with its
# standard output in a file, not a pipe (Wine's helpers that live on after
# the program would hold a pipe open), leaves that output without CRs in
# $wine_out, and returns the program's exit status.
wine_out=
run_wine() {
    local dir=$1 status
    shift
    (cd "$dir" && timeout 120 "$WINE" "$@" > "$root/build/package/wine-output.txt" 2> /dev/null)
    status=$?
    wine_out=$(tr -d '\r' < "$root/build/package/wine-output.txt")
    return "$status"
}

# The host takes Windows paths; Wine shows the Unix root as drive Z:, and a
# backslash is written doubled in a host script.
winpath() { printf 'Z:%s' "$1" | sed -e 's|/|\\\\|g' -e 's| |\\s|g'; }

general='なんか駄目です。。。\r\n送信先を見直すか、設定(Quorvex.conf)を見直してください。'
listing() { printf '許可されていないアドレス(%s\\n)があります。。。\\r\\n送信先を見直すか、設定(Quorvex.conf)を見直してください。' "$1"; }

# name|sender|to|cc|bcc|result|notice text (UTF-8, as the host prints it; - for none)
sends=$(cat <<EOF
colleague with the archive in Bcc|taro@example.com|bob@example.com|ann@example.com|archive@example.com|0|-
Taro to the partner|taro@example.com|bob@partner.example.net|-|-|0|-
Taro to an unknown domain|taro@example.com|mallory@evil.example|-|-|2|$(listing mallory@evil.example)
Taro's Bcc to the partner|taro@example.com|bob@example.com|-|bob@partner.example.net|2|$general
Hanako to the partner|hanako@example.com|bob@partner.example.net|-|-|2|$general
lookalike domain|taro@example.com|bob@example.com.evil.example|-|-|2|$(listing bob@example.com.evil.example)
Bcc-only send|hanako@example.com|-|-|mallory@evil.example|2|$general
EOF
)

script=$root/build/package/host-script.txt
{
    echo "dll $(winpath "$run_dll")"
    echo "load"
    while IFS='|' read -r name sender to cc bcc _; do
        echo "echo case:${name// /_}"
        echo "window Mail\\s-\\sFrom:\\s\\s$sender"
        echo "send $to $cc $bcc"
    done <<< "$sends"
} > "$script"

run_wine "$root/build/package" "$host" host-script.txt
transcript=$wine_out
check "packaged DLL loads in the test host" "$(grep -c '^load ok' <<< "$transcript")" 1

while IFS='|' read -r name sender to cc bcc result notice; do
    block=$(awk -v tag="echo case:${name// /_}" '$0 == tag { on = 1; next } /^echo case:/ { on = 0 } on' <<< "$transcript")
    got_result=$(sed -n 's/^send result=\([0-9]*\).*/\1/p' <<< "$block")
    check "$name: result" "$got_result" "$result"
    got_notice=$(sed -n 's/^notice-utf8 //p' <<< "$block")
    check "$name: notice" "${got_notice:--}" "$notice"
done <<< "$sends"

# --- the packaged quorvex-check.exe on the packaged configuration ---------------
run_wine "$unpacked" "$check_exe" --config Quorvex.conf --lint
lint="$wine_out${wine_out:+$'\n'}exit=$?"
check "quorvex-check.exe --lint finds nothing in the sample" "$lint" "exit=0"

# name|arguments|first line|exit status
while IFS='|' read -r name args want_line want_exit; do
    read -ra argv <<< "$args"
    run_wine "$unpacked" "$check_exe" --config Quorvex.conf "${argv[@]}"
    out="$wine_out"$'\n'"exit=$?"
    check "quorvex-check.exe: $name" "$(head -1 <<< "$out") $(tail -1 <<< "$out")" "$want_line $want_exit"
done <<'EOF'
Taro to the partner|--from taro@example.com --to bob@partner.example.net|allowed|exit=0
Hanako to the partner|--from hanako@example.com --to bob@partner.example.net|refused|exit=2
EOF
run_wine "$unpacked" "$check_exe" --version
status=$?
check "quorvex-check.exe --version names the version and the date of the pinned Public Suffix List" \
    "$wine_out exit=$status" \
    "quorvex-check $product_version (Public Suffix List of $(sed -n 's/^- Date: //p' third_party/publicsuffix/README.md)) exit=0"
# The outputs that the guides show must be what the packaged tool prints.
guide_example() {
    local name=$1 dir=$2
    shift 2
    local out missing=0 line
    run_wine "$dir" "$check_exe" "$@"
    out=$wine_out
    if [ -z "$out" ]; then
        fail "$name" "quorvex-check.exe printed nothing"
        return
    fi
    for readme in README-en.txt README-ja.txt; do
        while IFS= read -r line; do
            # grep reads to the end: with -q it could stop at the match
            # while the writer still writes, and pipefail would count the
            # writer's broken pipe as a miss.
            if ! iconv -f CP932 -t UTF-8 "$unpacked/$readme" 2>/dev/null | tr -d '\r' | grep -xF -- "$line" >/dev/null &&
               ! tr -d '\r' < "$unpacked/$readme" | grep -xF -- "$line" >/dev/null; then
                fail "$name" "$readme lacks the line '$line'"
                missing=1
            fi
        done <<< "$out"
    done
    [ "$missing" -eq 0 ] && pass "$name"
}
guide_example "guides show the --explain output of the sample" "$unpacked" \
    --config Quorvex.conf --from taro@example.com --to bob@partner.example.net --explain
run_wine "$unpacked" "$check_exe" --config Quorvex.conf --test Quorvex-tests.txt
status=$?
check "quorvex-check.exe: the packaged policy tests run and pass against the packaged Quorvex.conf" \
    "$(tail -1 <<< "$wine_out") exit=$status" "Quorvex-tests.txt: $(grep -c '^[a-z]' "$unpacked/Quorvex-tests.txt") cases, $(grep -c '^[a-z]' "$unpacked/Quorvex-tests.txt") passed, 0 failed exit=0"
guide_example "guides show the --test output of the packaged tests" "$unpacked" \
    --config Quorvex.conf --test Quorvex-tests.txt
# The guides' --compare example: the sample before and after losing Taro's
# partner rule for To.
comparedir=$root/build/package/compare-example
rm -rf "$comparedir"
mkdir -p "$comparedir"
cp "$unpacked/Quorvex.conf" "$comparedir/Quorvex-old.conf"
grep -avF 'TO=^[^@\s]+@partner\.example\.net$' "$unpacked/Quorvex.conf" > "$comparedir/Quorvex.conf"
check "the --compare example removes one line of the sample" \
    "$(( $(wc -l < "$comparedir/Quorvex-old.conf") - $(wc -l < "$comparedir/Quorvex.conf") ))" 1
guide_example "guides show the --compare output of their example" "$comparedir" \
    --config Quorvex.conf --compare Quorvex-old.conf --from taro@example.com --to bob@partner.example.net
lintdir=$root/build/package/lint-example
rm -rf "$lintdir"
mkdir -p "$lintdir"
printf '# example\r\nALL=example.com\r\nTOO=^a@example\\.com$\r\n' > "$lintdir/Quorvex.conf"
guide_example "guides show the --lint output of their example" "$lintdir" --config Quorvex.conf --lint
guide_example "guides show the --format json output of their example" "$lintdir" \
    --config Quorvex.conf --lint --format json

# Every rule and section line that the guides show in their examples must
# pass the lint: a guide that teaches a risky or broken pattern is a bug.
guide_rules=$root/build/package/guide-rules
rm -rf "$guide_rules"
mkdir -p "$guide_rules"
# Rule lines go first, as default rules; each section line (the placeholder
# without an address aside) gets one plain rule so that it counts, once. The file
# is Shift_JIS, as the guides tell users to save theirs.
# An acceptance comment right above a shown line goes with it.
example_lines() {
    awk '/^```/ { block = !block; accept = ""; next }
         block && /^# quorvex-check: accept / { accept = $0; next }
         block && /'"$1"'/ { if (accept != "") print accept; print }
         { accept = "" }' docs/guide-en.md docs/guide-ja.md
}
{
    printf '# rules shown in the guides\n'
    example_lines '^(ALL|TO|CC|BCC)='
    # A header the guides show in several places is one section here.
    example_lines '^\[.*@.*\]$' | awk '!seen[$0]++' | while IFS= read -r header; do
        printf '%s\nTO=^someone@example\\.com$\n' "$header"
    done
} | iconv -f UTF-8 -t CP932 | sed 's/$/\r/' > "$guide_rules/Quorvex.conf"
rules=$(grep -c '^[A-Z]*=' "$guide_rules/Quorvex.conf")
sections=$(grep -c '^\[' "$guide_rules/Quorvex.conf")
run_wine "$guide_rules" "$check_exe" --config Quorvex.conf --lint
lint="$wine_out${wine_out:+$'\n'}exit=$?"
if [ "$rules" -eq 0 ] || [ "$sections" -eq 0 ]; then
    fail "guides' example rules pass the lint" "found $rules rule and $sections section lines in the guides' examples"
else
    check "guides' example rules pass the lint" "$lint" "exit=0"
fi

"$WINESERVER" -k 2> /dev/null

if [ "$failures" -eq 0 ]; then
    echo "test-package: all checks passed"
else
    echo "test-package: $failures check(s) failed"
fi
[ "$failures" -eq 0 ]
