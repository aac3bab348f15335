#!/usr/bin/env bash
# Wake-ups and CPU share of the standalone app, read from /proc over a
# stretch of real time (every thread of the process), after it has settled.
# Usage: xvfb-run -a bench/standalone-idle-cost.sh [app] [seconds]
set -euo pipefail

app=${1:-build/release/Pondwalker_artefacts/Release/Standalone/Pondwalker}
seconds=${2:-20}

"$app" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 5

sample() {
    local switches=0 ticks=0
    for task in /proc/"$pid"/task/*; do
        s=$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null || echo 0)
        t=$(sed 's/.*) //' "$task/stat" 2>/dev/null | awk '{ print $12 + $13 }' || echo 0)
        switches=$((switches + s))
        ticks=$((ticks + ${t:-0}))
    done
    echo "$switches $ticks"
}

read -r s0 t0 < <(sample)
sleep "$seconds"
read -r s1 t1 < <(sample)

hz=$(getconf CLK_TCK)
awk -v s="$((s1 - s0))" -v t="$((t1 - t0))" -v sec="$seconds" -v hz="$hz" \
    'BEGIN { printf "wake-ups/s %.1f  cpu %.2f %%\n", s / sec, 100 * t / hz / sec }'
