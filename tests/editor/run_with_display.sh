#!/usr/bin/env bash
# Runs an editor test binary on a virtual display of its own, in a fresh
# home, so no user presets or settings are read or written. Each run takes
# a free display number of its own, so any number of tests can run in
# parallel. Numbers start well above 0: JUCE falls back to display :0 when
# DISPLAY is unset, so a test without a display of its own would otherwise
# connect to ours and die when it closes.
set -u
home=$(mktemp -d)
xvfb=""

cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$home"
}
trap cleanup EXIT

# A temporary folder of its own too: the MIDI drag writes a fixed file name there.
mkdir -p "$home/tmp"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" TMPDIR="$home/tmp"

start_xvfb() {
    local number=$1
    rm -f "$home/display"
    Xvfb ":$number" -displayfd 3 -screen 0 2000x1800x24 -nolisten tcp 3>"$home/display" 2>"$home/xvfb.log" &
    xvfb=$!
    for _ in $(seq 1 200); do
        [ -s "$home/display" ] && return 0
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.02
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
    return 1
}

if command -v Xvfb >/dev/null 2>&1; then
    first=$((200 + RANDOM % 700))
    for number in $(seq "$first" $((first + 40))); do
        [ -e "/tmp/.X$number-lock" ] && continue
        start_xvfb "$number" && break
    done
    if [ -z "$xvfb" ]; then
        echo "Xvfb did not start:" >&2
        cat "$home/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$home/display")"
fi

"$@"
status=$?
exit "$status"
