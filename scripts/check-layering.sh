#!/usr/bin/env bash
# Fails when a layer below the processor includes the processor or the
# editor: the engine, the song model and everything built on them must work
# without a host or a window. Names every offending include as file:line.
set -euo pipefail
cd "$(dirname "$0")/.."

lower_layers=(engine model presets generators history export synth text)

# Quoted or angled, written from the source root or relative to the file.
upper_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](\.\./)*(processor|editor)/'

status=0

for layer in "${lower_layers[@]}"; do
    [ -d "source/$layer" ] || continue

    while IFS=: read -r file line text; do
        echo "$file:$line: includes a header above its layer: $text" >&2
        status=1
    done < <(grep -rnE "$upper_include" --include='*.h' --include='*.cpp' "source/$layer" || true)
done

if [ "$status" -eq 0 ]; then
    echo "layering: no layer below the processor includes it or the editor"
fi

exit "$status"
