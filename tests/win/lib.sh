# Helpers for the tests/win/*.sh scripts, sourced by them. They expect the
# variables that scripts/test-windows.sh exports (QUORVEX_WIN_BUILD,
# QUORVEX_SOURCE; for the scripts that run Windows programs also WINE, the
# Wine loader to call, WINESERVER, WINEPREFIX, DISPLAY, LANG, WINEDEBUG).

: "${QUORVEX_WIN_BUILD:?run through scripts/test-windows.sh}"
: "${QUORVEX_SOURCE:?run through scripts/test-windows.sh}"

lib_failures=0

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

# plugin_dir NAME [CONF]: a scratch folder holding a copy of Quorvex.dll and,
# when given, CONF copied as Quorvex.conf. Host scripts run there load it with
# "dll .\Quorvex.dll" (a bare name would find the build's copy next to the exe).
plugin_dir() {
    local dir
    dir=$(scratch_dir "$1")
    cp "$QUORVEX_WIN_BUILD/Quorvex.dll" "$dir/"
    [ -n "${2:-}" ] && cp "$2" "$dir/Quorvex.conf"
    echo "$dir"
}

# host_run DIR SCRIPT [EXE]: runs the host (default quorvex-host.exe, from the
# build folder) with DIR as working folder on the script file (a path relative
# to DIR, or absolute) and prints its transcript. The status is the host's.
host_run() {
    local dir=$1 script=$2 exe=${3:-quorvex-host.exe}
    (cd "$dir" && exec timeout 120 "${WINE:?run through scripts/test-windows.sh}" "$QUORVEX_WIN_BUILD/$exe" "$script" 2>/dev/null)
}

# segment FILE NAME: the transcript lines between "echo case=NAME" and the
# next echo line.
segment() { awk -v name="case=$2" '/^echo /{on = ($2 == name); next} on' "$1"; }

# expect_line NAME FILE LINE: passes when FILE holds LINE as a whole line.
expect_line() {
    if grep -qxF -- "$3" "$2"; then
        pass "$1"
    else
        fail "$1" "no line '$3' in the transcript"
    fi
}

# sjis_hex TEXT: the code page 932 bytes of a UTF-8 text, as lower-case hex.
sjis_hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n'; }

# ascii_hex TEXT: the bytes of TEXT as lower-case hex.
ascii_hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }

# finish: the exit status for the script.
finish() { [ "$lib_failures" -eq 0 ]; }
