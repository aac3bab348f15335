#!/usr/bin/env bash
# Installs the unpacked portable archive into homes whose paths hold a
# space, &, |, quotes and letters beyond ASCII: the menu entry starts the
# installed app (through GLib's desktop-entry launcher, as the desktop
# does), the printed uninstall command works when pasted, and it leaves only
# the user's own files. Then it stops installs halfway: one that fails is
# removed again by itself, one that is killed by the uninstaller.
#
# Usage: tests/package/installer-homes.sh <unpacked archive folder>
set -euo pipefail
tree=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail () { echo "installer check: $*" >&2; exit 1; }

# Waits up to 30 s for a command to succeed.
wait_for () {
    local tries=300
    until "$@"; do
        ((--tries > 0)) || return 1
        sleep 0.1
    done
}

# The home's contents, one path a line; the user's own file is all that
# each home starts with.
contents () { find "$1" -mindepth 1 -printf '%P\n' | LC_ALL=C sort; }
new_home () {
    mkdir -p "$1/.local/share/applications"
    echo "[Desktop Entry]" >"$1/.local/share/applications/users-own.desktop"
    contents "$1" >"$work/before"
}
left_as_before () { contents "$1" | diff -u "$work/before" - >&2 || fail "$2"; }

names=("with space" "and&more" "pipe|d" "it's" 'say "hi"' "Übung Ñandú")
for name in "${names[@]}"; do
    home=$work/$name/home
    new_home "$home"
    HOME=$home bash "$tree/install.sh" >"$work/install.log" || fail "the install into '$home' failed"

    # The launcher starts a stand-in for the app that says where it runs from.
    app=$home/.local/bin/pondwalker
    printf '#!/bin/sh\nprintf "%%s" "$0" >"$(dirname "$0")/started"\n' >"$app"
    HOME=$home XDG_CACHE_HOME=$work/gio-cache gio launch "$home/.local/share/applications/pondwalker.desktop" \
        || fail "the menu entry in '$home' does not start"
    wait_for test -f "$home/.local/bin/started" || fail "the menu entry in '$home' started nothing"
    [ "$(cat "$home/.local/bin/started")" = "$app" ] || fail "the menu entry in '$home' started $(cat "$home/.local/bin/started")"
    rm "$home/.local/bin/started"

    uninstall=$(sed -n 's/^Uninstall with: //p' "$work/install.log")
    HOME=$home eval "$uninstall" >/dev/null || fail "the printed uninstall command failed: $uninstall"
    left_as_before "$home" "the uninstall from '$home' left other files than the user's"
done

# ~/.local/bin is a file: the install fails after placing the plug-ins and
# takes them away again.
home=$work/${names[0]}/failing
new_home "$home"
echo "not a folder" >"$home/.local/bin"
contents "$home" >"$work/before"
if HOME=$home bash "$tree/install.sh" >/dev/null 2>"$work/failing.log"; then
    fail "the install reported success although ~/.local/bin is a file"
fi
left_as_before "$home" "the failed install left files behind"

# Killed while copying a file (one that blocks until read, a pipe): the
# uninstaller removes everything placed so far.
cp -a "$tree" "$work/blocking-tree"
mkfifo "$work/blocking-tree/share/zz-blocks"
home=$work/${names[5]}/killed
new_home "$home"
HOME=$home setsid bash "$work/blocking-tree/install.sh" >/dev/null 2>&1 &
installer=$!
manifest=$home/.local/share/pondwalker/install-manifest
wait_for grep -qxF "f $home/.local/share/zz-blocks" "$manifest" 2>/dev/null || fail "the install never reached the blocking file"
{ kill -KILL -- "-$installer" && wait "$installer"; } 2>/dev/null || true
HOME=$home bash "$home/.local/share/pondwalker/uninstall.sh" >/dev/null || fail "the uninstaller failed on a half-done install"
left_as_before "$home" "the uninstaller left parts of a half-done install"

echo "installer check: installs into ${#names[@]} unusual homes start from the menu and uninstall cleanly; stopped installs leave nothing"
