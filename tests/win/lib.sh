# Helpers for the tests/win/*.sh scripts, sourced by them. They expect the
# variables that scripts/test-windows.sh exports (QUORVEX_WIN_BUILD,
# QUORVEX_SOURCE; for the scripts that run Windows programs also WINE, the
# Wine loader to call, WINESERVER, WINEPREFIX, DISPLAY, LANG, WINEDEBUG).

: "${QUORVEX_WIN_BUILD:?run through scripts/test-windows.sh}"
: "${QUORVEX_SOURCE:?run through scripts/test-windows.sh}"

lib_failures=0
lib_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

pass() { echo "PASS $1"; }
fail() {
    echo "FAIL $1${2:+: $2}"
    lib_failures=$((lib_failures + 1))
}

# check NAME GOT WANT: passes when the two texts are equal.
check() {
    if [ "$2" == "$3" ]; then pass "$1"; else fail "$1" "got '$2', want '$3'"; fi
}

# scratch_dir NAME: a fresh empty folder for one test, printed as a path.
scratch_dir() {
    local dir=$QUORVEX_WIN_BUILD/wine-tests/$1
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "$dir"
}

# win_run DIR PROGRAM [ARGS...]: runs a Windows program under Wine with DIR
# as its working folder, for at most WIN_RUN_SECONDS (default 120) seconds;
# Wine's own messages on standard error are dropped. The status is the
# program's (124 when it ran out of time).
win_run() {
    local dir=$1
    shift
    (cd "$dir" && exec timeout "${WIN_RUN_SECONDS:-120}" "${WINE:?run through scripts/test-windows.sh}" "$@" 2>/dev/null)
}

# expect_line NAME FILE LINE: passes when FILE holds LINE as a whole line.
expect_line() {
    if grep -qxF -- "$3" "$2"; then
        pass "$1"
    else
        fail "$1" "no line '$3' in the transcript"
    fi
}

# run_cases CONCERN: runs every case tests/win/cases/CONCERN/NAME.host in
# the host and compares its transcript with NAME.expected beside it (see
# README.md, "Cases"): PASS CONCERN/NAME, or FAIL with the unified diff. With
# QUORVEX_CASES_UPDATE=1 the transcripts are written as the expected files
# instead (review the diff before committing them).
run_cases() {
    local concern=$1 host
    for host in "$lib_here/cases/$concern"/*.host; do
        [ -e "$host" ] || { fail "$concern" "no cases in $lib_here/cases/$concern"; return; }
        run_case "$concern" "$host"
    done
}

# case_dir CONCERN NAME: the scratch folder the case ran in (it keeps
# transcript.raw, the host's own output, for the scripted checks).
case_dir() { echo "$QUORVEX_WIN_BUILD/wine-tests/$1/$2"; }

# run_case CONCERN HOST_FILE: one case; see run_cases.
run_case() {
    local concern=$1 host=$2 source name dir exe=quorvex-host.exe opens=0 keyword args
    source=$(dirname "$host")
    name=$(basename "$host" .host)
    dir=$(scratch_dir "$concern/$name")
    cp "$QUORVEX_WIN_BUILD/Quorvex.dll" "$dir/"
    local -a prep=() after=() words
    # Directives: "#| KEYWORD ARGS" lines, which the host skips as comments.
    while read -r keyword args; do
        read -ra words <<<"$args"
        case $keyword in
        copy) cp -r "$source/${words[0]}" "$dir/${words[1]:-$(basename "${words[0]}")}" ;;
        exe) exe=${words[0]} ;;
        opens) opens=1 ;;
        prep) prep+=("$args") ;;
        after) after+=("$args") ;;
        *) fail "$concern/$name" "unknown directive '#| $keyword'"; return ;;
        esac
    done < <(sed -n 's/^#| *//p' "$host")
    host_script "$host" "$dir/case.host" || { fail "$concern/$name" "the script is not code page 932 text"; return; }
    {
        case_steps "$source" "$dir" "${prep[@]}"
        if [ "$opens" -eq 1 ]; then
            (cd "$dir" && exec python3 "$lib_here/file_opens.py" . timeout 120 "$WINE" "$QUORVEX_WIN_BUILD/$exe" case.host 2>/dev/null)
        else
            win_run "$dir" "$QUORVEX_WIN_BUILD/$exe" case.host
        fi >"$dir/transcript.raw"
        masked_transcript "$dir" "$dir/transcript.raw" $?
        case_steps "$source" "$dir" "${after[@]}"
    } >"$dir/transcript.txt"
    compare_transcript "$concern/$name" "$source/$name.expected" "$dir/transcript.txt"
}

# host_script CASE_FILE SCRIPT: writes a .host file as the script the host
# reads ({N*TEXT} written out, code page 932).
host_script() { python3 "$lib_here/transcript.py" script <"$1" >"$2"; }

# masked_transcript DIR RAW STATUS: the host's transcript RAW of a run in DIR
# as the .expected files hold it, ended by "exit=STATUS".
masked_transcript() {
    python3 "$lib_here/transcript.py" mask "Z:${1//\//\\}" <"$2"
    echo "exit=$3"
}

# compare_transcript NAME EXPECTED GOT: PASS NAME when the files are equal,
# else FAIL NAME and the unified diff; with QUORVEX_CASES_UPDATE=1 it
# writes GOT as EXPECTED instead.
compare_transcript() {
    if [ "${QUORVEX_CASES_UPDATE:-0}" == 1 ]; then
        cp "$3" "$2"
        echo "UPDATED $1"
    elif diff -u --label "$1.expected" --label "$1 (this run)" "$2" "$3" >"$3.diff"; then
        pass "$1"
    else
        fail "$1"
        cat "$3.diff"
    fi
}

# case_steps SOURCE DIR STEP...: runs each "SCRIPT ARGS" step of a case (a
# bash script beside the case) in the case folder.
case_steps() {
    local source=$1 dir=$2 step
    local -a words
    shift 2
    for step in "$@"; do
        read -ra words <<<"$step"
        (cd "$dir" && bash "$source/${words[0]}" "${words[@]:1}")
    done
}

# finish: the exit status for the script.
finish() { [ "$lib_failures" -eq 0 ]; }
