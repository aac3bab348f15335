#!/usr/bin/env bash
# Builds the Windows VST3, its host checks and the unit tests for Windows and
# runs them under Wine: the unit tests, the VST3 host checks, the standalone
# smoke test, a check of the VST3's version resource, and an arpeggio check that plays C E G at 120 bpm and 48 kHz
# through the Windows and the Linux VST3 and compares their MIDI output
# event by event. Safe to run again: what is built is reused.
#
# Usage: scripts/windows-check.sh [debug|release]   (the Linux build to compare
# with; the test command passes the release build it has made already)
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:-debug}

bash scripts/install-windows-deps.sh --wine
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
wine_prefixes=$PWD/build/windows/wine

# Whatever happens, no wineserver of this build's prefixes outlives the run.
stop_wine()
{
    local wineserver
    wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
    for prefix in "$wine_prefixes"/*/; do
        [ -f "$prefix/system.reg" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    done
}
trap stop_wine EXIT

cmake --preset windows -DPONDWALKER_BUILD_TESTS=ON
cmake --build --preset windows -j "$jobs"

# The Linux build of the same scenario is the reference.
[ -f "build/$reference/CMakeCache.txt" ] || cmake --preset "$reference"
cmake --build --preset "$reference" -j "$jobs" --target pondwalker_hostcheck

ctest --preset windows -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
# Debian's Python, which has the PE reader Debian installed.
tests/package/windows_version.py \
    build/windows/Pondwalker_artefacts/Release/VST3/Pondwalker.vst3/Contents/x86_64-win/Pondwalker.vst3 "$version"

events=$PWD/build/windows/arpeggio-check
rm -rf "$events"
mkdir -p "$events"
filter=--gtest_filter=Vst3HostCheck.HeldChordPlaysSixteenthsAtTheirSampleOffsets
(cd "build/$reference/tests/host" && PONDWALKER_ARP_EVENTS="$events/linux.txt" ./pondwalker_hostcheck "$filter" >/dev/null)
(cd build/windows/tests/host && PONDWALKER_ARP_EVENTS="$events/windows.txt" \
    ../../../../scripts/wine-run.sh pondwalker_hostcheck.exe "$filter" >/dev/null)

if ! [ -s "$events/linux.txt" ] || ! diff -u "$events/linux.txt" "$events/windows.txt"; then
    echo "Arpeggio check: the Windows VST3 plays differently from the Linux one (see $events)" >&2
    exit 1
fi
echo "Arpeggio check: the Windows VST3 plays the same $(wc -l <"$events/linux.txt") MIDI events as the Linux one"
echo "Windows VST3: $PWD/build/windows/Pondwalker_artefacts/Release/VST3/Pondwalker.vst3"
