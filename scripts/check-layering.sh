#!/usr/bin/env bash
# Fails when a layer below the processor includes the processor or the
# editor: the engine, the song model and everything built on them must work
# without a host or a window. Names every offending include as file:line.
# Also fails when the song model's data can be written from outside it.
set -euo pipefail
cd "$(dirname "$0")/.."

lower_layers=(engine model presets generators history export synth text playback)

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

# The song model keeps its own bookkeeping: its data is private, so callers
# can only edit it through its methods. Names a public data member of
# SongModel, and any const_cast that would write through its read-only views.
while IFS= read -r member; do
    echo "source/model/SongModel.h: public data member: $member" >&2
    status=1
done < <(awk '/^class SongModel/ { inside = 1 }
              inside && /^(public|protected):/ { open = 1 }
              inside && /^private:/ { open = 0 }
              inside && /^};/ { inside = 0 }
              open && /^    [^[:space:]\/]/ && /;[[:space:]]*(\/\/.*)?$/ && !/[()]/ && !/^    (using|friend)/ { print }' source/model/SongModel.h)

while IFS=: read -r file line text; do
    echo "$file:$line: writes the song model past its methods: $text" >&2
    status=1
done < <(grep -rnE 'const_cast<[^>]*>[[:space:]]*\([^)]*song' --include='*.h' --include='*.cpp' source tests | grep -v '^source/model/' || true)

if [ "$status" -eq 0 ]; then
    echo "layering: no layer below the processor includes it or the editor; the song model's data is its own"
fi

exit "$status"
