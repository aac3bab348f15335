#!/usr/bin/env bash
# Renews the manual's pictures from the screenshot tool of a build (release
# unless named): every screen in the light theme at 100 %, and the phone
# layout of the Arp tab. The PNGs are kept under docs/manual/pictures, so the
# manual builds without a display.
#   bash scripts/manual-pictures.sh [build folder]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
shots="$build/tools/pondwalker-shots"
pictures="$root/docs/manual/pictures"

[ -x "$shots" ] || { echo "manual-pictures: $shots is missing; build the target pondwalker-shots first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

xvfb-run -a "$shots" "$work/desktop" "$work/desktop.json"
PONDWALKER_LAYOUT=phone xvfb-run -a "$shots" "$work/phone" "$work/phone.json"

# Screenshot name, picture name.
chosen=(
    arp-tab arp-tab
    arp-tab-ties arp-tab-ties
    arp-tab-draw-lane-1 arp-tab-draw-lane
    arranger-tab arranger-tab
    arranger-song arranger-song
    settings-tab-plugin settings-tab
    settings-tab-standalone settings-tab-standalone
    preset-panel-system preset-panel
    save-dialog-user save-dialog
    scale-editor scale-editor
    scale-menu scale-menu
)

mkdir -p "$pictures"
for ((i = 0; i < ${#chosen[@]}; i += 2)); do
    cp "$work/desktop/${chosen[i]}-light-100.png" "$pictures/${chosen[i + 1]}.png"
done
cp "$work/phone/arp-tab-light-phone.png" "$pictures/phone-arp-tab.png"
echo "manual-pictures: renewed $(ls "$pictures" | wc -l) pictures in $pictures"
