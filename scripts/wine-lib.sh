# Shared by the scripts that build the Windows programs and run them under
# Wine: which Wine can run here, the two Windows build trees, the
# environment, a virtual display and a fresh prefix. Source it; it only
# defines functions and QUORVEX_ROOT.
#
# The product is the 32-bit Quorvex.dll (build/win). Some machines refuse
# 32-bit programs altogether, and 32-bit Wine cannot start there; an x86_64
# build of the same sources (build/win64) under 64-bit Wine stands in for it
# as a test vehicle. It is never shipped.

QUORVEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# wine_loader_dir: the folder holding Debian's Wine loaders and servers (the
# one `wineserver` links into). Debian's `wine` command picks the 32-bit
# loader whenever it is installed, even where it cannot start, so the
# loaders are always called by their own paths from this folder.
wine_loader_dir() {
    local server
    server=$(command -v wineserver) || return 1
    dirname "$(readlink -f "$server")"
}

# QUORVEX_BINFMT_DIR: where the kernel lists the interpreters registered for
# kinds of program (binfmt_misc); a test points it at a folder of its own.
QUORVEX_BINFMT_DIR=${QUORVEX_BINFMT_DIR:-/proc/sys/fs/binfmt_misc}

# binfmt_emulator FILE: when an enabled binfmt_misc entry hands FILE to an
# interpreter (qemu-user registered for i386, say), prints "INTERPRETER
# (entry NAME)" and succeeds. The kernel asks those entries before its own
# loaders, so such a program runs emulated even where the kernel could run
# it itself. Only entries that match by magic bytes count (the rest match
# file name extensions).
binfmt_emulator() {
    local file=$1 entry interpreter offset magic mask head i byte want bits
    [ "$(cat "$QUORVEX_BINFMT_DIR/status" 2>/dev/null)" = enabled ] || return 1
    for entry in "$QUORVEX_BINFMT_DIR"/*; do
        case ${entry##*/} in register | status) continue ;; esac
        [ -f "$entry" ] && [ "$(head -n1 "$entry")" = enabled ] || continue
        interpreter=$(sed -n 's/^interpreter //p' "$entry")
        offset=$(sed -n 's/^offset //p' "$entry")
        magic=$(sed -n 's/^magic //p' "$entry")
        mask=$(sed -n 's/^mask //p' "$entry")
        [ -n "$interpreter" ] && [ -n "$magic" ] || continue
        head=$(od -An -v -tx1 -j "${offset:-0}" -N $((${#magic} / 2)) "$file" 2>/dev/null | tr -d ' \n')
        [ "${#head}" -eq "${#magic}" ] || continue
        for ((i = 0; i < ${#magic}; i += 2)); do
            if [ -n "$mask" ]; then bits=$((16#${mask:i:2})); else bits=255; fi
            byte=$((16#${head:i:2} & bits))
            want=$((16#${magic:i:2} & bits))
            [ "$byte" -eq "$want" ] || continue 2
        done
        printf '%s (entry %s)\n' "$interpreter" "${entry##*/}"
        return 0
    done
    return 1
}

# wine_probe: finds out whether this machine runs 32-bit programs: not where
# binfmt_misc hands the 32-bit loader to an emulator (a 32-bit Wine under
# qemu-user took minutes to fail to start one program), else by trying.
# Sets WINE_RUNS_32 (1 or 0), WINE_PROBE_REASON, one plain phrase, and
# WINE_BITS, the width of the Windows build to run here: 32, the product,
# where it runs, else 64, the x86_64 test build.
wine_probe() {
    local dir out status emulator
    WINE_RUNS_32=0
    WINE_BITS=64
    if ! dir=$(wine_loader_dir); then
        WINE_PROBE_REASON="Wine is not installed (run scripts/setup.sh)"
        return
    fi
    if [ ! -x "$dir/wine" ]; then
        WINE_PROBE_REASON="the 32-bit Wine loader $dir/wine is not installed"
        return
    fi
    if emulator=$(binfmt_emulator "$dir/wine"); then
        WINE_PROBE_REASON="its 32-bit Wine loader would start only through the emulator $emulator registered in $QUORVEX_BINFMT_DIR, far too slow to test with"
        return
    fi
    # Called by the shell itself: exec helpers such as timeout hand a file
    # the kernel refuses to /bin/sh, which hides the kernel's answer.
    status=0
    out=$("$dir/wine" --version 2>&1) || status=$?
    if [ "$status" -eq 0 ]; then
        WINE_RUNS_32=1
        WINE_BITS=32
        WINE_PROBE_REASON="its 32-bit Wine loader starts: $dir/wine --version says $out"
    else
        WINE_PROBE_REASON="its 32-bit Wine loader does not start: $dir/wine --version gives exit $status, '${out##*: }'"
    fi
}

# windows_build_dir BITS: the build tree of the 32-bit product (32) or of the
# x86_64 test build (64).
windows_build_dir() {
    case $1 in
    32) echo "$QUORVEX_ROOT/build/win" ;;
    64) echo "$QUORVEX_ROOT/build/win64" ;;
    *) echo "windows_build_dir: BITS is 32 or 64, not '$1'" >&2; return 1 ;;
    esac
}

# windows_configure BITS [DIR]: configures DIR (default: the tree of BITS)
# with the matching mingw-w64 toolchain file.
windows_configure() {
    local bits=$1 dir toolchain
    dir=${2:-$(windows_build_dir "$bits")} || return 1
    case $bits in
    32) toolchain=$QUORVEX_ROOT/cmake/toolchain-mingw.cmake ;;
    64) toolchain=$QUORVEX_ROOT/cmake/toolchain-mingw64.cmake ;;
    esac
    # A tree configured before takes the toolchain file from its cache.
    cmake -S "$QUORVEX_ROOT" -B "$dir" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
}

# windows_product DIR NAME: one entry of the list that the Windows build tree
# DIR writes when it is configured (quorvex-products.txt, docs/CMakeLists.txt):
# bits, version (project(VERSION) of the top CMakeLists.txt), and the target
# and file of the DLL (dll-target, dll), of the dry-run tool (check-target,
# check) and of the test host (host-target, host). Fails, saying so, when
# the list lacks it.
windows_product() {
    local value
    value=$(sed -n "s/^$2=//p" "$1/quorvex-products.txt" 2>/dev/null)
    if [ -z "$value" ]; then
        echo "windows_product: no $2 in $1/quorvex-products.txt" >&2
        return 1
    fi
    printf '%s\n' "$value"
}

# release_zip DIR: the release zip that scripts/package.sh makes from the
# Windows build tree DIR, named after the version it is built for.
release_zip() {
    local version
    version=$(windows_product "$1" version) || return 1
    printf '%s\n' "$QUORVEX_ROOT/build/package/Quorvex-$version-win32.zip"
}

# wine_environment PREFIX BITS: a prefix of that width under the Japanese
# locale, so that the ANSI code page is 932 and narrow texts pass through
# unchanged whatever locale the caller had; no Mono or Gecko installers,
# nothing here needs them. Exports WINE and WINESERVER, the loader and
# server to call; the loader starts WINESERVER when it needs a server, and
# WINELOADER for the programs it starts itself.
wine_environment() {
    local dir
    dir=$(wine_loader_dir) || { echo "wine_environment: Wine is not installed (run scripts/setup.sh)" >&2; return 1; }
    export WINEPREFIX=$1
    case $2 in
    32) export WINEARCH=win32 WINE=$dir/wine WINESERVER=$dir/wineserver32 ;;
    64) export WINEARCH=win64 WINE=$dir/wine64 WINESERVER=$dir/wineserver64 ;;
    *) echo "wine_environment: BITS is 32 or 64, not '$2'" >&2; return 1 ;;
    esac
    export WINELOADER=$WINE
    export WINEDEBUG=-all
    export LANG=ja_JP.UTF-8
    export LC_ALL=ja_JP.UTF-8
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# start_virtual_display: starts Xvfb on a display number it picks itself,
# exports DISPLAY and leaves the server's process id in VIRTUAL_DISPLAY_PID.
start_virtual_display() {
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    VIRTUAL_DISPLAY_PID=$!
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=:$(head -n1 "$display_file")
    rm -f "$display_file"
}

# stop_virtual_display: ends the display that start_virtual_display started,
# if it is still there.
stop_virtual_display() {
    if [ -n "${VIRTUAL_DISPLAY_PID:-}" ]; then
        kill "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
        wait "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
        VIRTUAL_DISPLAY_PID=
    fi
}

# end_wine_session: for `trap end_wine_session EXIT` in a script that starts
# a virtual display: stops the Wine server of the environment that
# wine_environment set, if any, then the display.
end_wine_session() {
    if [ -n "${WINESERVER:-}" ]; then
        "$WINESERVER" -k >/dev/null 2>&1 || true
    fi
    stop_virtual_display
}

# make_wine_prefix: a fresh prefix at $WINEPREFIX. Unmanaged windows: message
# boxes appear and close at once, without a window manager. Fails, saying
# so, when Wine made no prefix.
make_wine_prefix() {
    rm -rf "$WINEPREFIX"
    if ! "$WINE" wineboot -i >/dev/null 2>&1; then
        echo "make_wine_prefix: $WINE wineboot -i failed for $WINEPREFIX" >&2
        return 1
    fi
    if ! "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1; then
        echo "make_wine_prefix: $WINE reg add could not set the X11 driver's Managed=N" >&2
        return 1
    fi
    # The server writes the registry files when it ends.
    "$WINESERVER" -w
    if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
        echo "make_wine_prefix: no prefix with Managed=N in $WINEPREFIX" >&2
        return 1
    fi
}
