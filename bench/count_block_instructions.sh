#!/bin/sh
# Instructions per processBlock, counted by callgrind over the fixed run of
# blocks in PlaybackBench.cpp (blocksCounted), for the Default patch, the
# worst pattern and an empty processor.
#   bench/count_block_instructions.sh build/release/bench/pondwalker_bench
set -eu

bench=${1:?usage: count_block_instructions.sh path/to/pondwalker_bench}
blocks=1000
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for name in countedBlocks/defaultPatch countedBlocks/worstCase countedEmptyBlocks; do
    file="$out/$(echo "$name" | tr / _).out"
    iterations=$(valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*playCountedBlocks*' \
        --callgrind-out-file="$file" "$bench" --benchmark_filter="^$name\$" \
        --benchmark_min_time=0 --benchmark_format=csv 2>/dev/null | awk -F, -v n="\"$name\"" '$1 == n { print $2 }')
    total=$(sed -n 's/^summary: *//p' "$file")
    echo "$name: $((total / (blocks * iterations))) instructions per block"
done
