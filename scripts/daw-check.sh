#!/usr/bin/env bash
# Runs the built Pondwalker VST3 and LV2 in a real DAW (Ardour 7, headless
# on its Dummy backend) with a MIDI logger after it on the same track, and
# checks what each played: the 16th grid at 120 bpm, tempo changes and a
# tempo ramp, a loop that is not a whole number of pattern loops,
# parameters through save and reopen, and offline export against realtime
# playback.
#
# Usage: scripts/daw-check.sh [debug|release]   (default: debug)
# Exits non-zero when any case fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
preset=${1:-debug}
case "$preset" in
    debug) config=Debug ;;
    release) config=Release ;;
    *) echo "usage: $0 [debug|release]" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh ardour lv2-dev gcc pkg-config

# Configuring again would regenerate the embedded documents and relink
# everything; a configured build folder updates itself.
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target Pondwalker_VST3 Pondwalker_LV2 pondwalker-render

build="$root/build/$preset"
bundle="$build/Pondwalker_artefacts/$config/VST3/Pondwalker.vst3"
lv2_bundle="$build/Pondwalker_artefacts/$config/LV2/Pondwalker.lv2"
work="$build/daw"
rm -rf "$work"
mkdir -p "$work/home/.vst3" "$work/home/.lv2/midilog.lv2" "$work/config/ardour7" "$work/cache" "$work/data" "$work/out"
cp -r "$lv2_bundle" "$work/home/.lv2/"

# Everything Ardour reads or writes stays inside $work: its own HOME and
# XDG folders, so only the bundle under test and the logger are scanned
# besides what the system itself installs.
# The host trusts its scan cache only when the cache is newer than the
# module, and the cache's time stamp is in whole seconds: a module built in
# the same second as the scan would be taken as changed and left out.
cp -r "$bundle" "$work/home/.vst3/"
find "$work/home/.vst3" -exec touch -d "2 seconds ago" {} +
logger="$work/home/.lv2/midilog.lv2"
cp tests/daw/midilog.lv2/*.ttl "$logger/"
cc -std=c99 -O2 -Wall -Wextra -Werror -shared -fPIC $(pkg-config --cflags lv2) \
    tests/daw/midilog.lv2/midilog.c -o "$logger/midilog.so"
cat > "$work/config/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
XML

ardour_env=(HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
            XDG_DATA_HOME="$work/data" LV2_PATH="$work/home/.lv2" PWK_DAW_SCRIPTS="$root/tests/daw")

env "${ardour_env[@]}" LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner \
    "$work/home/.vst3/Pondwalker.vst3" >"$work/out/scan.txt" 2>&1 \
    || { cat "$work/out/scan.txt"; echo "daw: the VST3 scan failed"; exit 1; }

"$build/tools/pondwalker-render" --preset Default --notes C4,E4,G4 --output "$work/out/expected.mid" >/dev/null

# Each script prints a closing "daw: session ..." line once all it did worked.
# Now and then Ardour 7 frees memory twice in its own export code (glibc
# aborts in its sample-rate converter or in its export channels, as the
# export ends or as the session closes); a script that dies so runs once
# more from where it started. Any other failure, or that one twice, fails.
run_session () {
    local format=$1 script=$2 log=$3 out="$work/out/$1"
    local output="$out/${2%.lua}.txt" status
    for attempt in 1 2; do
        status=0
        env "${ardour_env[@]}" PWK_DAW_FORMAT="$format" PWK_DAW_OUT="$out" PWK_DAW_SESSION="$work/session-$format" \
            PONDWALKER_MIDI_LOG="$out/$log" timeout 300 ardour7-lua "$root/tests/daw/$script" >"$output" 2>&1 \
            || status=$?
        if [ "$status" -eq 0 ] && grep -q "^daw: session" "$output"; then
            return 0
        fi
        if [ "$attempt" -eq 2 ] || [ "$status" -ne 134 ] \
            || ! grep -qE "^(double free or corruption|free\(\): invalid pointer)" "$output"; then
            break
        fi
        echo "daw: $format: Ardour aborted in glibc's heap check during $script; running it once more"
        rm -f "$out/$log"
        [ "$script" != record.lua ] || rm -rf "$work/session-$format"
    done
    tail -n 30 "$output"
    echo "daw: $format: $script did not finish"
    exit 1
}

failed=0
for format in VST3 LV2; do
    mkdir -p "$work/out/$format"
    run_session "$format" record.lua record-log.txt
    run_session "$format" reopen.lua reopen-log.txt
    run_session "$format" host-time.lua host-time-log.txt
    echo "daw: the $format build"
    python3 tests/daw/check.py "$work/out/$format" "$work/session-$format" "$work/out/expected.mid" "$format" \
        || failed=1
done
exit $failed
