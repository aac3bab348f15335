#!/usr/bin/env bash
# Installs dependencies, checks the source layering, then builds and runs
# every test in three builds:
# - asan: debug with AddressSanitizer and UndefinedBehaviorSanitizer: the
#   unit and editor tests;
# - release: the optimised build users install: the unit and editor tests,
#   the host checks of the built bundles and the standalone smoke test; then
#   the Windows build under Wine, compared with it; then the packages (made
#   twice to the same bytes, lintian, installed, played and removed again)
#   and its VST3 in a real DAW;
# - tsan: the unit and editor tests under ThreadSanitizer.
# The benchmarks are built and run by hand (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."

# The DAW check's and the package check's tools come with the rest.
bash scripts/install-deps.sh ardour lv2-dev lintian libglib2.0-bin
bash scripts/check-layering.sh
jobs=$(nproc)

# Libraries' one-off objects (the LV2 host's world, fonts, X11 connections)
# live until exit; the leak check is for ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan-suppressions.txt print_suppressions=0"
# JUCE's own overlapping copy in its edge table (see the file).
export ASAN_OPTIONS="suppressions=$PWD/tests/support/asan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset release -DPONDWALKER_BUILD_TESTS=ON -DPONDWALKER_BUILD_BENCH=OFF
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
bash scripts/windows-check.sh release
bash tests/package/reproducible.sh
bash tests/package/check.sh dist build/release
bash scripts/daw-check.sh release

cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --preset tsan -j "$jobs"
