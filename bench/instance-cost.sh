#!/bin/sh
# What one instance costs a host, beside an empty JUCE plug-in built in the
# same tree and loaded by the same host (bench/instances/InstanceHost.cpp):
# creation and preparation time and resident memory for 1 and 32 instances,
# the instructions of creating one (callgrind, from the factory call), and
# the instructions per block of the VST3 entry point for the Default and for
# the factory preset that sends the most events, holding C E G over 3,000
# blocks of 512 samples; and the resident memory the first and a second
# instance's window add once painted, beside the empty plug-in's generic
# window as it opens and at the size of ours (the images behind a window
# grow with its area, whatever it shows).
#   bench/instance-cost.sh [build-dir]     (build/release unless given)
# The windows need a display: without one the script runs itself again
# under a virtual one.
# PONDWALKER_VST3=<bundle> measures another build's bundle in its place.
# The build needs -DPONDWALKER_BUILD_BENCH=ON; the targets are built here.
set -eu

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2000x1800x24" "$0" "$@"
fi

build=${1:-build/release}
cmake --build "$build" --target pondwalker_instance_bench -j 4 >/dev/null

host="$build/bench/pondwalker_instance_host"
empty="$build/bench/BenchEmpty_artefacts/Release/VST3/BenchEmpty.vst3"
ours=${PONDWALKER_VST3:-"$build/Pondwalker_artefacts/Release/VST3/Pondwalker.vst3"}
[ -d "$empty" ] || empty="$build/bench/BenchEmpty_artefacts/VST3/BenchEmpty.vst3"
[ -d "$ours" ] || ours="$build/Pondwalker_artefacts/VST3/Pondwalker.vst3"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

worst_name=$("$build/bench/pondwalker_bench_worst_state" "$out/worst.state")

# The median of five runs of one figure.
median() { sort -n | sed -n 3p; }

created() { # bundle count field
    for run in 1 2 3 4 5; do
        "$host" "$1" create "$2" | awk -v f="$3" '$1 == f { print $2 }'
    done | median
}

# Five runs of the windows' mode, each in a fresh home so that no saved
# settings change what the window shows; then the median of one field.
windows() { # bundle label [width height]
    for run in 1 2 3 4 5; do
        mkdir -p "$out/home-$2-$run"
        HOME="$out/home-$2-$run" "$host" "$1" editor ${3:-} ${4:-} >"$out/windows-$2-$run"
    done
}

shown() { # label field
    for run in 1 2 3 4 5; do
        awk -v f="$2" '$1 == f { print $2 }' "$out/windows-$1-$run"
    done | median
}

instructions() { # file blocks
    total=$(sed -n 's/^summary: *//p' "$1")
    echo $((total / $2))
}

constructor() { # bundle
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='createPluginFilter*' \
        --callgrind-out-file="$out/ctor.out" "$host" "$1" create 1 >/dev/null 2>&1
    instructions "$out/ctor.out" 1
}

per_block() { # bundle function [state]
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$2" \
        --callgrind-out-file="$out/block.out" "$host" "$1" play ${3:-} >/dev/null 2>&1
    instructions "$out/block.out" 3000
}

# Callgrind toggles at every matching function, so the pattern names one:
# the interface's thunk where the compiler made one, which is what a host
# calls.
entry_of() { # bundle
    if nm -C "$1"/Contents/*/*.so | grep -q 'non-virtual thunk to juce::JuceVST3Component::process('; then
        echo 'non-virtual thunk to juce::JuceVST3Component::process(*'
    else
        echo 'juce::JuceVST3Component::process(*'
    fi
}

row() { # label empty ours
    awk -v l="$1" -v e="$2" -v o="$3" 'BEGIN { printf "%-44s %12s %12s %7.2fx\n", l, e, o, (e > 0 ? o / e : 0) }'
}

e_first=$(created "$empty" 1 first_ms);    o_first=$(created "$ours" 1 first_ms)
e_each=$(created "$empty" 32 each_ms);     o_each=$(created "$ours" 32 each_ms)
e_kb1=$(created "$empty" 1 first_kb);      o_kb1=$(created "$ours" 1 first_kb)
e_kb32=$(created "$empty" 32 each_kb);     o_kb32=$(created "$ours" 32 each_kb)
windows "$ours" ours
size="$(shown ours editor_width) $(shown ours editor_height)"
windows "$empty" empty
windows "$empty" sized $size
e_ctor=$(constructor "$empty");            o_ctor=$(constructor "$ours")
e_block=$(per_block "$empty" "$(entry_of "$empty")")
o_default=$(per_block "$ours" "$(entry_of "$ours")")
o_worst=$(per_block "$ours" "$(entry_of "$ours")" "$out/worst.state")
e_process=$(per_block "$empty" 'EmptyProcessor::processBlock(*')
o_process=$(per_block "$ours" 'PondwalkerAudioProcessor::processBlock(*')
o_process_worst=$(per_block "$ours" 'PondwalkerAudioProcessor::processBlock(*' "$out/worst.state")

printf "%-44s %12s %12s %8s\n" "" "empty" "Pondwalker" "ratio"
row "create+prepare, 1st instance (ms)" "$e_first" "$o_first"
row "create+prepare, each of 32 (ms)" "$e_each" "$o_each"
row "resident memory, 1st instance (kB)" "$e_kb1" "$o_kb1"
row "resident memory, each of 32 (kB)" "$e_kb32" "$o_kb32"
row "first window, as it opens (kB)" "$(shown empty editor_kb)" "$(shown ours editor_kb)"
row "second instance's window, as it opens (kB)" "$(shown empty second_editor_kb)" "$(shown ours second_editor_kb)"
row "first window, both at ${size% *}x${size#* } (kB)" "$(shown sized editor_kb)" "$(shown ours editor_kb)"
row "second window, both at ${size% *}x${size#* } (kB)" "$(shown sized second_editor_kb)" "$(shown ours second_editor_kb)"
row "instructions, creating one" "$e_ctor" "$o_ctor"
row "instructions/block, entry point, Default" "$e_block" "$o_default"
row "instructions/block, entry point, worst" "$e_block" "$o_worst"
row "instructions/block, processBlock, Default" "$e_process" "$o_process"
row "instructions/block, processBlock, worst" "$e_process" "$o_process_worst"
echo "worst factory pattern: $worst_name"
