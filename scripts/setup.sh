#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine.
# Safe to run again: packages already present are left alone.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    echo "setup.sh: run as root (it installs packages with apt-get)" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    libboost-regex1.81-dev
    googletest libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev valgrind
    wine wine32:i386 wine64 xvfb xauth x11-utils imagemagick
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-wine locales
    zip unzip file python3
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

echo "setup.sh: done"
