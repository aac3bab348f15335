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
# The packages of one commit are the same bytes whenever they are made: their
# files carry the commit's time, and so does what the compiler writes for
# __DATE__ and __TIME__.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
fi
export SOURCE_DATE_EPOCH
mkdir -p dist
rm -f dist/pondwalker_*.deb dist/pondwalker-*.tar.gz dist/pondwalker-*.zip

# A configured build folder keeps its options and updates itself;
# configuring again would regenerate the embedded documents and relink
# everything.
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target Pondwalker_VST3 Pondwalker_LV2 Pondwalker_Standalone pondwalker-render
rm -rf build/release/packages
cpack --config build/release/CPackConfig.cmake -B build/release/packages
cp build/release/packages/*.deb build/release/packages/*.tar.gz dist/

if [ "${1:-}" != "--linux" ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    [ -f build/windows/CMakeCache.txt ] || cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs" --target Pondwalker_VST3
    rm -rf build/windows/packages
    cpack --config build/windows/CPackConfig.cmake -B build/windows/packages
    cp build/windows/packages/*.zip dist/
fi
ls -l dist
