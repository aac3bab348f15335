#!/usr/bin/env bash
# Builds Release and makes the packages in dist/: the Debian package and the
# portable Linux archive, and, when the MinGW-w64 cross compilers are
# installed (scripts/install-windows-deps.sh), the Windows VST3 zip.
#
# Usage: scripts/package.sh [--linux]   (--linux: skip the Windows zip)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
mkdir -p dist

# The options already in the build folder's cache stay as they are, so
# packaging after the test command rebuilds nothing.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target Pondwalker_VST3 Pondwalker_LV2 Pondwalker_Standalone pondwalker-render
rm -rf build/release/packages
cpack --config build/release/CPackConfig.cmake -B build/release/packages
cp build/release/packages/*.deb build/release/packages/*.tar.gz dist/

if [ "${1:-}" != "--linux" ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs" --target Pondwalker_VST3
    rm -rf build/windows/packages
    cpack --config build/windows/CPackConfig.cmake -B build/windows/packages
    cp build/windows/packages/*.zip dist/
fi
ls -l dist
