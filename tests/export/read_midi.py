#!/usr/bin/env python3
"""Reads MIDI files with mido, independently of JUCE, and prints each as one
line of JSON: the header, and per track the tempo events, the paired notes,
the controllers, the tick of the end-of-track event, and counts of note
events without a partner and of any other events. Exits with 3 when mido is
missing."""

import json
import sys

try:
    import mido
except ImportError:
    sys.exit(3)


def read_track(track):
    tick = 0
    summary = {"tempos": [], "notes": [], "controls": [], "end": None, "unpaired": 0, "other": 0}
    sounding = {}

    for message in track:
        tick += message.time

        if message.type == "set_tempo":
            summary["tempos"].append([tick, message.tempo])
        elif message.type == "note_on" and message.velocity > 0:
            sounding.setdefault((message.channel, message.note), []).append((tick, message.velocity))
        elif message.type in ("note_on", "note_off"):
            started = sounding.get((message.channel, message.note))
            if started:
                on, velocity = started.pop(0)
                summary["notes"].append([on, tick, message.note, velocity, message.channel])
            else:
                summary["unpaired"] += 1
        elif message.type == "control_change":
            summary["controls"].append([tick, message.control, message.value, message.channel])
        elif message.type == "end_of_track":
            summary["end"] = tick
        else:
            summary["other"] += 1

    summary["unpaired"] += sum(len(v) for v in sounding.values())
    summary["notes"].sort()
    return summary


def main():
    for path in sys.argv[1:]:
        midi = mido.MidiFile(path)
        print(json.dumps({
            "type": midi.type,
            "ticks_per_beat": midi.ticks_per_beat,
            "tracks": [read_track(track) for track in midi.tracks],
        }))


if __name__ == "__main__":
    main()
