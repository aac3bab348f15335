#!/usr/bin/env bash
# Installs dependencies, builds Release and installs Pondwalker for the
# current user: the VST3 and LV2 bundles into ~/.vst3 and ~/.lv2, the app
# and pondwalker-render into ~/.local/bin with the menu entry and icon in
# ~/.local/share (the portable archive's installer does it, so both install
# the same way). Then it starts the app; without a display it renders the
# "Default" preset to a MIDI file instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release -DPONDWALKER_BUILD_TESTS=OFF -DPONDWALKER_BUILD_BENCH=OFF
cmake --build --preset release --target Pondwalker_VST3 Pondwalker_LV2 Pondwalker_Standalone pondwalker-render

stage=build/release/user-install
rm -rf "$stage"
cmake --install build/release --prefix "$stage" --strip >/dev/null
bash packaging/portable/install.sh "$stage"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$HOME/.local/bin/pondwalker"
fi

"$HOME/.local/bin/pondwalker-render" --preset Default --output "$PWD/Default.mid"
echo "No display: rendered the Default preset to $PWD/Default.mid"
