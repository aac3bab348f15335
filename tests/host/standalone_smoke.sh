#!/usr/bin/env bash
# Starts the standalone app under a virtual display, lets it run for two
# seconds, asks it to quit and checks that it exited cleanly.
set -u
app="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

run() {
    HOME="$home" "$app" &
    pid=$!
    sleep 2
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "standalone app exited early with status $?"
        return 1
    fi
    kill -TERM "$pid"
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "standalone app did not quit"
        kill -KILL "$pid"
        return 1
    fi
    wait "$pid"
    status=$?
    echo "standalone app exited with status $status"
    [ "$status" -eq 0 ]
}

export -f run
export app home
if [ -n "${DISPLAY:-}" ]; then
    run
else
    xvfb-run -a bash -c run
fi
