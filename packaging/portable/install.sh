#!/usr/bin/env bash
# Installs Pondwalker for the current user from this unpacked archive: the
# VST3 into ~/.vst3, the LV2 into ~/.lv2, the app and pondwalker-render into
# ~/.local/bin, the menu entry, icons and documents into ~/.local/share.
# Every file and folder it creates goes into a manifest the moment it is
# created, which uninstall.sh removes again and nothing else; the
# uninstaller is in place before anything else is, so an install that stops
# halfway is removed again, by itself or by the uninstaller.
#
# Usage: install.sh [tree]   (tree: an installed prefix; default: this folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "${1:-$here}" && pwd)
state=$HOME/.local/share/pondwalker
manifest=$state/install-manifest

# The manifest holds one path a line.
case $HOME in
    *$'\n'*) echo "install.sh: cannot install into a home folder whose name holds a line break" >&2; exit 1 ;;
esac

# Quoted for a shell, to be pasted as it is printed.
shell_quoted () { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# A second install replaces the first one completely.
if [ -f "$manifest" ]; then
    bash "$state/uninstall.sh" >/dev/null
fi

# Until the manifest exists, what is created is remembered here.
pending=()
record () {
    if [ -f "$manifest" ]; then
        printf '%s\n' "$1" >>"$manifest"
    else
        pending+=("$1")
    fi
}
make_dir () {
    if [ ! -d "$1" ]; then
        make_dir "$(dirname "$1")"
        mkdir "$1"
        record "d $1"
    fi
}
put () {
    make_dir "$(dirname "$2")"
    record "f $2"
    cp -p "$1" "$2"
}

make_dir "$state"
printf '%s\n' "${pending[@]}" "f $manifest" >"$manifest"
put "$here/uninstall.sh" "$state/uninstall.sh"

installed=false
remove_partial_install () {
    $installed && return
    echo "install.sh: the install stopped halfway; removing what it had placed" >&2
    bash "$state/uninstall.sh" >/dev/null || echo "install.sh: remove the rest with: bash $(shell_quoted "$state/uninstall.sh")" >&2
}
trap remove_partial_install EXIT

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
    done < <(find "$from" -mindepth 1 -print0 | LC_ALL=C sort -z)
}

copy_tree "$tree/lib/vst3" "$HOME/.vst3"
copy_tree "$tree/lib/lv2" "$HOME/.lv2"
copy_tree "$tree/bin" "$HOME/.local/bin"
copy_tree "$tree/share" "$HOME/.local/share"

# One argument of a desktop entry's Exec line: quoted, with the characters
# special inside the quotes escaped, then escaped again as a string value;
# a literal % is doubled, as field codes start with one.
desktop_exec_argument () {
    local argument=$1
    argument=${argument//\\/\\\\}
    argument=${argument//\"/\\\"}
    argument=${argument//\`/\\\`}
    argument=${argument//\$/\\\$}
    argument="\"$argument\""
    argument=${argument//\\/\\\\}
    printf '%s' "${argument//%/%%}"
}

# Desktop sessions often start without ~/.local/bin on their PATH.
desktop=$HOME/.local/share/applications/pondwalker.desktop
if [ -f "$desktop" ]; then
    exec_line="Exec=$(desktop_exec_argument "$HOME/.local/bin/pondwalker")"
    entry=$(<"$desktop")
    while IFS= read -r line; do
        if [ "$line" = Exec=pondwalker ]; then
            printf '%s\n' "$exec_line"
        else
            printf '%s\n' "$line"
        fi
    done <<<"$entry" >"$desktop"
fi
installed=true

echo "Pondwalker installed: VST3 in ~/.vst3, LV2 in ~/.lv2, pondwalker and pondwalker-render in ~/.local/bin"
echo "Uninstall with: bash $(shell_quoted "$state/uninstall.sh")"
case ":$PATH:" in
    *":$HOME/.local/bin:"*) ;;
    *) echo "Note: ~/.local/bin is not on your PATH; add it to start the app by name." ;;
esac
