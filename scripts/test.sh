#!/usr/bin/env bash
# Installs dependencies, checks the source layering, then builds and runs
# every test in three builds:
# - asan: debug with AddressSanitizer and UndefinedBehaviorSanitizer: the
#   unit and editor tests, the host checks of the built bundles and the
#   standalone smoke test;
# - release: the optimised build users install: the unit and editor tests
#   and the host checks;
# - tsan: the unit tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-layering.sh
jobs=$(nproc)

# JUCE's own one-off objects (fonts, X11 connections) live until exit; the
# leak check is for ours, which JUCE's leak detector also watches.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan-suppressions.txt print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset release -DPONDWALKER_BUILD_TESTS=ON -DPONDWALKER_BUILD_BENCH=ON
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --preset tsan -j "$jobs"
