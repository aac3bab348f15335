#!/usr/bin/env bash
# Installs dependencies, builds Release, installs the VST3 and LV2 bundles
# for the current user and starts the standalone app. Without a display it
# renders the "Default" preset to a MIDI file instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release -DPONDWALKER_BUILD_TESTS=OFF -DPONDWALKER_BUILD_BENCH=OFF
cmake --build --preset release

artefacts=build/release/Pondwalker_artefacts/Release
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Pondwalker.vst3" "$HOME/.lv2/Pondwalker.lv2"
cp -r "$artefacts/VST3/Pondwalker.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Pondwalker.lv2" "$HOME/.lv2/"
echo "VST3 installed to $HOME/.vst3/Pondwalker.vst3"
echo "LV2 installed to $HOME/.lv2/Pondwalker.lv2"
echo "Standalone app: $PWD/$artefacts/Standalone/Pondwalker"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$artefacts/Standalone/Pondwalker"
fi

renderer=build/release/tools/pondwalker-render
if [ -x "$renderer" ]; then
    "$renderer" --preset Default --output "$PWD/Default.mid"
    echo "No display: rendered the Default preset to $PWD/Default.mid"
else
    echo "No display: start the standalone app from a desktop session."
fi
