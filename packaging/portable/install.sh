#!/usr/bin/env bash
# Installs Pondwalker for the current user from this unpacked archive: the
# VST3 into ~/.vst3, the LV2 into ~/.lv2, the app and pondwalker-render into
# ~/.local/bin, the menu entry, icons and documents into ~/.local/share.
# Every file and folder it creates is written to a manifest, which
# uninstall.sh removes again and nothing else.
#
# Usage: install.sh [tree]   (tree: an installed prefix; default: this folder)
set -euo pipefail
tree=$(cd "${1:-$(dirname "$0")}" && pwd)
state=$HOME/.local/share/pondwalker
manifest=$state/install-manifest

# A second install replaces the first one completely.
if [ -f "$manifest" ]; then
    bash "$state/uninstall.sh"
fi

created=()
make_dir () {
    if [ ! -d "$1" ]; then
        make_dir "$(dirname "$1")"
        mkdir "$1"
        created+=("d $1")
    fi
}
put () {
    make_dir "$(dirname "$2")"
    cp -p "$1" "$2"
    created+=("f $2")
}

# Copies the tree under $1 to $2; a plug-in bundle of the same name that an
# earlier build left there is replaced, not merged.
copy_tree () {
    local from=$1 to=$2 bundle
    [ -d "$from" ] || return 0
    for bundle in "$from"/*.vst3 "$from"/*.lv2; do
        [ -e "$bundle" ] && rm -rf "${to:?}/$(basename "$bundle")"
    done
    while IFS= read -r -d '' entry; do
        if [ -d "$entry" ]; then
            make_dir "$to/${entry#"$from"/}"
        else
            put "$entry" "$to/${entry#"$from"/}"
        fi
    done < <(find "$from" -mindepth 1 -print0 | sort -z)
}

copy_tree "$tree/lib/vst3" "$HOME/.vst3"
copy_tree "$tree/lib/lv2" "$HOME/.lv2"
copy_tree "$tree/bin" "$HOME/.local/bin"
copy_tree "$tree/share" "$HOME/.local/share"

# Desktop sessions often start without ~/.local/bin on their PATH.
desktop=$HOME/.local/share/applications/pondwalker.desktop
if [ -f "$desktop" ]; then
    sed -i "s|^Exec=pondwalker\$|Exec=$HOME/.local/bin/pondwalker|" "$desktop"
fi

# The uninstaller stays behind, for when this folder is gone.
put "$(dirname "$0")/uninstall.sh" "$state/uninstall.sh"
printf '%s\n' "${created[@]}" "f $manifest" > "$manifest"

echo "Pondwalker installed: VST3 in ~/.vst3, LV2 in ~/.lv2, pondwalker and pondwalker-render in ~/.local/bin"
echo "Uninstall with: bash $state/uninstall.sh"
case ":$PATH:" in
    *":$HOME/.local/bin:"*) ;;
    *) echo "Note: ~/.local/bin is not on your PATH; add it to start the app by name." ;;
esac
