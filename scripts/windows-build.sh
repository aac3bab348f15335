#!/usr/bin/env bash
# Builds the 64-bit Windows VST3 (and the standalone app) on this Debian
# machine, for copying to a Windows machine's VST3 folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-windows-deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake --preset windows
cmake --build --preset windows -j "$jobs" --target Pondwalker_VST3 Pondwalker_Standalone

artefacts=build/windows/Pondwalker_artefacts/Release
echo "Windows VST3: $PWD/$artefacts/VST3/Pondwalker.vst3 (copy the folder to C:\\Program Files\\Common Files\\VST3)"
echo "Windows standalone app: $PWD/$artefacts/Standalone/Pondwalker.exe"
