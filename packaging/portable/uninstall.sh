#!/usr/bin/env bash
# Removes what install.sh installed for the current user, as its manifest
# lists it: the files, then the folders it created, and only those that are
# empty then (a folder the user has put something else into stays).
set -euo pipefail
manifest=$HOME/.local/share/pondwalker/install-manifest
if [ ! -f "$manifest" ]; then
    echo "Pondwalker is not installed for this user (no $manifest)" >&2
    exit 1
fi

mapfile -t entries < "$manifest"
for ((i = ${#entries[@]} - 1; i >= 0; i--)); do
    path=${entries[i]#? }
    case ${entries[i]} in
        "f "*) rm -f "$path" ;;
        "d "*) rmdir "$path" 2>/dev/null || true ;;
    esac
done
echo "Pondwalker uninstalled"
