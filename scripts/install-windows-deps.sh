#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build needs: the MinGW-w64
# compilers (posix threads), zlib for MinGW, dpkg-dev for fetching the
# libpng and libjpeg sources, and the Linux build's own dependencies (JUCE,
# GoogleTest's sources). With --wine also what runs the Windows build's
# tests: Wine and a virtual display. Runs apt-get directly as root and
# through sudo otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

packages=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev libz-mingw-w64-dev dpkg-dev
)
if [ "${1:-}" = "--wine" ]; then
    packages+=(wine wine64 xvfb xauth)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi

"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
