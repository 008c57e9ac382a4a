#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine,
# then finds out which Wine can run the Windows programs here: 32-bit Wine
# for the product where this machine runs 32-bit programs, else 64-bit Wine
# for the x86_64 test build. Both are installed either way, with both
# mingw-w64 cross compilers. Safe to run again: packages already present are
# left alone.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "setup.sh: run as root (it installs packages with apt-get)" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive

# publicsuffix is the default source of scripts/update-public-suffix.sh; the
# build itself reads only the copy pinned in third_party/publicsuffix/.
PACKAGES=(
    build-essential cmake ninja-build pkg-config
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    libboost-regex1.81-dev libcli11-dev
    googletest libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev valgrind
    wine wine32:i386 wine64 xvfb xauth x11-utils imagemagick
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-wine locales
    zip unzip file python3 publicsuffix
)

missing=()
for p in "${PACKAGES[@]}"; do
    # wine32:i386 and friends: dpkg-query knows the arch-qualified name
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    need_update=1
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup.sh: installing ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif [ -n "${need_update:-}" ]; then
    apt-get update -qq
fi

# Japanese locale: under it Wine's ANSI code page is 932, so narrow texts
# pass through the message box unchanged.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
# A Shift_JIS locale, for the tests of quorvex-check reading a command line
# typed in code page 932. glibc warns that Shift_JIS is not ASCII
# compatible (0x5C is the yen sign there), hence -c; the locale works.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.sjis'; then
    localedef -c -i ja_JP -f SHIFT_JIS ja_JP.SJIS 2>/dev/null || locale -a | grep -qix 'ja_JP\.sjis'
fi

# Which Wine runs the Windows tests and the demo here, found out by trying.
. "$(dirname "$0")/wine-lib.sh"
wine_probe
if [ "$WINE_RUNS_32" -eq 1 ]; then
    echo "setup.sh: this machine runs 32-bit programs ($WINE_PROBE_REASON); the Windows tests and the demo drive the 32-bit Quorvex.dll"
elif version=$("$(wine_loader_dir)/wine64" --version 2>&1); then
    echo "setup.sh: this machine cannot run 32-bit programs ($WINE_PROBE_REASON); the Windows tests and the demo drive the x86_64 test build under 64-bit Wine ($version)"
else
    echo "setup.sh: no Wine can run here: $WINE_PROBE_REASON, and the 64-bit loader says: $version" >&2
    exit 1
fi

echo "setup.sh: done"
