#!/usr/bin/env bash
# Starts the standalone app, lets it run for two seconds, has it quit
# through its own shutdown path and checks that it exited cleanly. Without a
# display it runs itself again under a virtual one. The arguments are the
# command that starts the app (for the Windows build: Wine and the .exe).
set -u
app=("$@")

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" PWK_AUTORUN_QUIT=2 timeout 30 "${app[@]}"
status=$?
echo "standalone app exited with status $status"
[ "$status" -eq 0 ]
