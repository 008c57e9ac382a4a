# Shared by the scripts that run the Windows programs under Wine: the
# environment, a virtual display and a fresh prefix. Source it; it only
# defines functions.

# wine_environment PREFIX: a 32-bit prefix under the Japanese locale, so that
# the ANSI code page is 932 and narrow texts pass through unchanged whatever
# locale the caller had; no Mono or Gecko installers, nothing here needs them.
wine_environment() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    export WINEARCH=win32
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

# make_wine_prefix: a fresh prefix at $WINEPREFIX. Unmanaged windows: message
# boxes appear and close at once, without a window manager.
make_wine_prefix() {
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
}
