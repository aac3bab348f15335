#!/usr/bin/env bash
# Runs a command with the named shared libraries unloadable, as on a machine
# without them: an empty file is mounted over each, in a mount namespace of
# the command's own. Needs root or sudo.
#
# Usage: tests/package/without-libraries.sh libX11.so.6 ... -- command [arguments]
set -euo pipefail
libraries=()
while [ "$1" != -- ]; do
    library=$(ldconfig -p | sed -n "s|^[[:space:]]*$1 (libc6,x86-64) => ||p" | head -n 1)
    if [ -z "$library" ]; then
        echo "without-libraries.sh: $1 is not installed, so it cannot be hidden" >&2
        exit 2
    fi
    libraries+=("$(readlink -f "$library")")
    shift
done
shift
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo --preserve-env)
exec "${as_root[@]}" unshare --mount --propagation private bash -c \
    'while [ "$1" != -- ]; do mount --bind /dev/null "$1"; shift; done; shift; exec "$@"' \
    hide "${libraries[@]}" -- "$@"
