#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build needs: the MinGW-w64
# compilers (posix threads), zlib for MinGW, dpkg-dev for fetching the
# libpng and libjpeg sources, and the Linux build's own dependencies (JUCE,
# GoogleTest's sources). With --wine also what runs the Windows build's
# tests: Wine, a virtual display and the reader of the VST3's version
# resource.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev libz-mingw-w64-dev dpkg-dev
)
if [ "${1:-}" = "--wine" ]; then
    packages+=(wine wine64 xvfb xauth python3-pefile)
fi

exec bash scripts/install-deps.sh "${packages[@]}"
