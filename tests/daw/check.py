"""Checks what Pondwalker played inside the DAW, from the MIDI logger's files.

Usage: check.py OUT_DIR SESSION_DIR EXPECTED_MID [VST3|LV2]

OUT_DIR holds the logs of record.lua (tags 1-5), reopen.lua (tag 6) and
host-time.lua (tags 7 and 8), the parameter lists fresh.txt, saved.txt and
reopened.txt, and ramp-grid.txt, the host's 16th grid through the tempo
ramp. EXPECTED_MID is the loop the command-line renderer makes of the
Default preset for C4 E4 G4. The host sets no parameters of the LV2 build
(it shows them as patch properties, not controls), so its parameter cases
are left out. Prints one PASS or FAIL line per case and exits 1 when any
case fails.
"""

from __future__ import annotations

import bisect
import math
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass
from pathlib import Path

SAMPLE_RATE = 48000
TICKS_PER_QUARTER = 480
TICKS_PER_STEP = TICKS_PER_QUARTER // 4
BLOCK = 1024
SAMPLE_TOLERANCE = 1
# The host reports the tempo a ramp starts from and rounds its position to
# 1/1920 of a quarter (12.5 samples at 120 bpm); the plug-in bounds the
# ramp's rate by every rounded position and so places the ramp's notes
# within 2 samples in 1024-sample blocks. A note already sounding when the
# ramp starts (at RAMP_START) ends before the ramp has moved the position by
# half a tick, too little to tell from the rounding: it ends by the steady
# tempo, 3 to 4 samples early here.
RAMP_TOLERANCE = 2
RAMP_START = 4 * SAMPLE_RATE // 2
RAMP_UNSEEN_TOLERANCE = 4
# A step the position lands in late plays from where it is, as a key
# pressed late does, up to 20 ms after its start.
CATCH_UP_SAMPLES = SAMPLE_RATE // 50
SHOWN_FAULTS = 8
LOOP_END = 16 * SAMPLE_RATE // 2  # 4 bars at 120 bpm
# The held chord's 20 beats lie in the region in samples, as laid down at
# 120 bpm: a tempo ramp does not stretch them.
HELD_CHORD_END = 20 * SAMPLE_RATE // 2


@dataclass
class Note:
    start: int
    end: int | None  # None: still sounding when the log ended
    pitch: int
    velocity: int
    channel: int


@dataclass
class Segment:
    events: list  # (frame, status, data1, data2)
    roll_end: int  # frame after the last block played while rolling


def read_log(path):
    """Splits a logger file into segments by tag."""
    segments = {}
    current = None
    if not Path(path).exists():
        return segments
    for line in Path(path).read_text().splitlines():
        fields = line.split()
        if not fields:
            continue
        if fields[0] == "T":
            current = segments.setdefault(int(fields[1]), Segment([], 0))
        elif current is None:
            continue
        elif fields[0] == "P" and float(fields[2]) > 0:
            current.roll_end = max(current.roll_end, int(fields[1]) + BLOCK)
        elif fields[0] == "E":
            current.events.append(tuple(int(f) for f in fields[1:5]))
    return segments


def pair_notes(events):
    """Pairs note-ons with note-offs; a note-on of a pitch that is already
    sounding on its channel is a re-attack."""
    notes, sounding, reattacks = [], {}, []
    for frame, status, data1, data2 in events:
        kind, channel = status & 0xF0, status & 0x0F
        key = (channel, data1)
        if kind == 0x90 and data2 > 0:
            if sounding.get(key):
                reattacks.append(f"pitch {data1} re-attacked at {frame} while sounding")
            note = Note(frame, None, data1, data2, channel)
            notes.append(note)
            sounding.setdefault(key, []).append(note)
        elif kind == 0x80 or (kind == 0x90 and data2 == 0):
            if sounding.get(key):
                sounding[key].pop(0).end = frame
    return notes, reattacks


def read_variable_length(data, i):
    value = 0
    while True:
        byte = data[i]
        i += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, i


def read_midi_file(path):
    """Returns the notes (start tick, length in ticks, pitch) of a Standard
    MIDI File and its length in ticks (the last End of Track)."""
    data = Path(path).read_bytes()
    i, notes, end = 14, [], 0
    while i < len(data):
        size = int.from_bytes(data[i + 4 : i + 8], "big")
        j, stop, tick, status, starts = i + 8, i + 8 + size, 0, 0, {}
        while j < stop:
            delta, j = read_variable_length(data, j)
            tick += delta
            if data[j] & 0x80:
                status = data[j]
                j += 1
            if status == 0xFF:
                kind = data[j]
                length, j = read_variable_length(data, j + 1)
                j += length
                if kind == 0x2F:
                    end = max(end, tick)
            elif status in (0xF0, 0xF7):
                length, j = read_variable_length(data, j)
                j += length
            else:
                kind = status & 0xF0
                count = 1 if kind in (0xC0, 0xD0) else 2
                pitch, velocity = data[j], data[j + 1] if count == 2 else 0
                j += count
                if kind == 0x90 and velocity > 0:
                    starts.setdefault(pitch, []).append(tick)
                elif kind in (0x80, 0x90) and starts.get(pitch):
                    begun = starts[pitch].pop(0)
                    notes.append((begun, tick - begun, pitch))
        i = stop
    return notes, end


class TempoMap:
    """Piecewise constant tempo: (first quarter note, bpm) pairs, from 0."""

    def __init__(self, changes):
        self.sections = []
        sample = 0.0
        for index, (quarter, bpm) in enumerate(changes):
            if index > 0:
                previous_quarter, previous_bpm = changes[index - 1]
                sample += (quarter - previous_quarter) * 60.0 / previous_bpm * SAMPLE_RATE
            self.sections.append((sample, quarter * 4.0, bpm))

    def section_at_sample(self, sample):
        return [s for s in self.sections if s[0] <= sample + SAMPLE_TOLERANCE][-1]

    def step_at(self, sample):
        first, step, bpm = self.section_at_sample(sample)
        return step + (sample - first) / self.step_samples(bpm)

    def sample_of(self, step):
        first, begin, bpm = [s for s in self.sections if s[1] <= step][-1]
        return first + (step - begin) * self.step_samples(bpm)

    @staticmethod
    def step_samples(bpm):
        return SAMPLE_RATE * 60.0 / bpm / 4.0


class GridMap:
    """The host's own grid, sample by step, read from a file of "step sample"
    lines (steps in 16ths, a few points to the 16th); straight between its
    points."""

    def __init__(self, path):
        rows = [line.split() for line in Path(path).read_text().splitlines() if line.strip()]
        self.steps = [float(step) for step, _ in rows]
        self.samples = [int(sample) for _, sample in rows]

    @staticmethod
    def _between(xs, ys, x):
        i = max(1, min(len(xs) - 1, bisect.bisect_right(xs, x)))
        return ys[i - 1] + (x - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])

    def step_at(self, sample):
        return self._between(self.samples, self.steps, sample)

    def sample_of(self, step):
        return self._between(self.steps, self.samples, step)


def check_grid(segment, tempo, expected, loop_steps, tolerance=SAMPLE_TOLERANCE, held_until=None, ramp=None):
    """Every note lies on the host's 16th grid, plays the expected pitch of
    its step and ends where its gate ends, and every step of the pattern is
    played while the chord is held (up to held_until, a sample); nothing is
    re-attacked while sounding. ramp = (first sample, end tolerance): a
    note sounding as a ramp begins ends within that tolerance."""
    notes, faults = pair_notes(segment.events)
    if not notes:
        return ["no notes played"]
    by_step = {}
    for start, length, pitch in expected:
        by_step.setdefault(start // TICKS_PER_STEP, []).append((pitch, length / TICKS_PER_STEP))

    # The first note may start late inside its step: the pattern is rendered
    # after the keys arrive and the step is caught up once it is ready.
    first_step = math.floor(tempo.step_at(notes[0].start)) + 1
    last_step = math.floor(tempo.step_at(segment.roll_end)) - 3
    if held_until is not None:
        last_step = min(last_step, math.floor(tempo.step_at(held_until)) - 1)
    played = set()
    for index, note in enumerate(notes):
        step = tempo.step_at(note.start)
        nearest = round(step) if index > 0 else math.floor(step)
        if nearest > last_step:
            continue
        if index > 0 and abs(tempo.sample_of(nearest) - note.start) > tolerance:
            faults.append(f"pitch {note.pitch} at {note.start} is {step - nearest:+.3f} 16ths"
                          f" ({note.start - tempo.sample_of(nearest):+.0f} samples) off the grid")
            continue
        wanted = {p: length for p, length in by_step.get(nearest % loop_steps, [])}
        if note.pitch not in wanted:
            faults.append(f"step {nearest} at {note.start} played {note.pitch}, expected {sorted(wanted) or 'nothing'}")
            continue
        if (nearest, note.pitch) in played:
            faults.append(f"step {nearest} played {note.pitch} twice")
        played.add((nearest, note.pitch))
        end = tempo.sample_of(nearest + wanted[note.pitch])
        if note.end is None:
            faults.append(f"pitch {note.pitch} from {note.start} never ended (should end at {end:.0f})")
        elif abs(note.end - end) > (ramp[1] if ramp and note.start <= ramp[0] < note.end else tolerance):
            faults.append(f"pitch {note.pitch} from {note.start} ended at {note.end}, expected {end:.0f}")
    for step in range(first_step, last_step + 1):
        for pitch, _ in by_step.get(step % loop_steps, []):
            if (step, pitch) not in played:
                faults.append(f"step {step} at {tempo.sample_of(step):.0f} did not play {pitch}")
    if last_step < first_step:
        faults.append("the playback was too short to check")
    return faults


def read_loop_passes(path, tag, loop_end):
    """The events of a looped playback on one timeline of passes: the host
    announces its position every block, and a position that goes back
    begins the next pass. A block that plays over the loop's end still
    counts on from the old position; what it places at or after the end
    belongs to the next pass. Returns the events as (pass * loop_end +
    position, status, data1, data2) and where the rolling stopped."""
    events, passes, frame, last, rolled = [], 0, 0, None, 0
    inside = False
    for line in Path(path).read_text().splitlines():
        fields = line.split()
        if not fields:
            continue
        if fields[0] == "T":
            inside = int(fields[1]) == tag
        elif not inside:
            continue
        elif fields[0] == "P":
            frame = int(fields[1])
            if float(fields[2]) > 0:
                if last is not None and frame < last:
                    passes += 1
                last = frame
                rolled = passes * loop_end + frame + BLOCK
        elif fields[0] == "E":
            at = int(fields[1])
            events.append((passes * loop_end + at, *(int(f) for f in fields[2:5])))
    return events, rolled


def check_loop(events, rolled, loop_end, expected, loop_steps):
    """Every repeat plays what the first pass played: the same pitches on
    the same steps, each on its sample (the loop's first step within the
    catch-up window of its start) and ending where the first pass's did;
    nothing of the position before the wrap sounds after it."""
    grid = TempoMap([(0, 120)])
    steps_per_pass = round(grid.step_at(loop_end))
    # The first pass's last notes end on the wrap itself.
    first = [e for e in events if e[0] < loop_end or (e[0] == loop_end and (e[1] & 0xF0 == 0x80 or e[3] == 0))]
    faults = check_grid(Segment(first, loop_end + 2 * round(TempoMap.step_samples(120))), grid, expected, loop_steps)
    notes, reattacks = pair_notes(events)
    faults += reattacks

    def played(number):
        found = {}
        for note in notes:
            if note.start // loop_end != number:
                continue
            start = note.start - number * loop_end
            step = round(grid.step_at(start))
            if step == 0 and 0 <= start <= CATCH_UP_SAMPLES:
                start = 0
            end = None if note.end is None else note.end - number * loop_end
            found.setdefault((step, note.pitch), []).append((start, end))
        return found

    reference = played(0)
    passes = rolled // loop_end
    if passes < 1:
        faults.append("the loop never wrapped")
    for number in range(1, passes + 1):
        last_step = min(steps_per_pass, math.floor(grid.step_at(rolled - number * loop_end)) - 3)
        repeat = played(number)
        for (step, pitch), occurrences in sorted(repeat.items()):
            if step >= last_step:
                continue
            if (step, pitch) not in reference:
                faults.append(f"repeat {number}: step {step} played {pitch}, the first pass did not")
                continue
            start, end = occurrences[0]
            wanted_start, wanted_end = reference[(step, pitch)][0]
            if len(occurrences) > 1:
                faults.append(f"repeat {number}: step {step} played {pitch} {len(occurrences)} times")
            if abs(start - grid.sample_of(step)) > SAMPLE_TOLERANCE:
                faults.append(f"repeat {number}: pitch {pitch} of step {step} at {start}, expected"
                              f" {grid.sample_of(step):.0f}")
            if end is None or wanted_end is None or abs(end - wanted_end) > SAMPLE_TOLERANCE:
                faults.append(f"repeat {number}: pitch {pitch} of step {step} ended at {end}, the first pass's"
                              f" at {wanted_end}")
        for (step, pitch) in sorted(reference):
            if step < last_step and (step, pitch) not in repeat:
                faults.append(f"repeat {number}: step {step} did not play {pitch}")
    return faults


def comparable(segment, window_end):
    """The notes after the first one and the controllers, starting before
    window_end, as (start, end, pitch, velocity, channel) and (frame, status,
    controller, value)."""
    notes, _ = pair_notes(segment.events)
    kept = [(n.start, n.end, n.pitch, n.velocity, n.channel) for n in notes[1:] if n.start < window_end]
    controllers = [e for e in segment.events if e[1] & 0xF0 == 0xB0 and e[0] < window_end]
    return kept, controllers


def compare_playbacks(a, b, window_end, names):
    notes_a, controllers_a = comparable(a, window_end)
    notes_b, controllers_b = comparable(b, window_end)
    faults = []
    if not notes_a:
        faults.append(f"{names[0]} played no notes after the first")
    for kind, x, y in (("notes", notes_a, notes_b), ("controllers", controllers_a, controllers_b)):
        if x != y:
            difference = next((i for i, (p, q) in enumerate(zip(x, y)) if p != q), min(len(x), len(y)))
            faults.append(
                f"{kind} differ from item {difference}: {names[0]} {x[difference:difference + 2]}"
                f" vs {names[1]} {y[difference:difference + 2]} ({len(x)} vs {len(y)} {kind})"
            )
    return faults


def read_parameters(path):
    rows = {}
    for line in Path(path).read_text().splitlines():
        _, port, label, value = line.split("\t")
        rows[int(port)] = (label, float(value))
    return rows


def stored_parameter_values(session_file):
    """The values the host keeps for the plug-in's controls in a session
    file, by port index: what its controls and automation lanes start from."""
    root = ElementTree.parse(session_file).getroot()
    for processor in root.iter("Processor"):
        if processor.get("type") in ("vst3", "lv2") and processor.get("name") == "Pondwalker":
            return {
                int(c.get("parameter")): float(c.get("value"))
                for c in processor.iter("Controllable")
                if c.get("parameter") is not None
            }
    return {}


def compare_values(expected, actual, what):
    faults = []
    for port, (label, value) in sorted(expected.items()):
        if port not in actual:
            faults.append(f"{label}: missing {what}")
        elif abs(actual[port] - value) > 1e-6:
            faults.append(f"{label}: {what} {actual[port]:.6g}, plug-in {value:.6g}")
    return faults


def report(name, faults):
    print(f"{'PASS' if not faults else 'FAIL'}  {name}")
    for fault in faults[:SHOWN_FAULTS]:
        print(f"        {fault}")
    if len(faults) > SHOWN_FAULTS:
        print(f"        ... and {len(faults) - SHOWN_FAULTS} more")
    return not faults


def main():
    out, session = Path(sys.argv[1]), Path(sys.argv[2])
    recorded = read_log(out / "record-log.txt")
    reopened = read_log(out / "reopen-log.txt")
    host_time = read_log(out / "host-time-log.txt")
    expected, loop_ticks = read_midi_file(sys.argv[3])
    loop_steps = loop_ticks // TICKS_PER_STEP
    constant = TempoMap([(0, 120)])
    four_seconds = 4 * SAMPLE_RATE - 2 * BLOCK

    def segment(log, tag):
        return log.get(tag, Segment([], 0))

    passed = [
        report("a  C E G held at 120 bpm: Default on the 6000-sample grid",
               check_grid(segment(recorded, 1), constant, expected, loop_steps)),
        report("b  tempo 120 -> 100 at beat 7: notes on the host's 16th grid",
               check_grid(segment(recorded, 3), TempoMap([(0, 120), (7, 100)]), expected, loop_steps)),
        report("b  tempo 120 -> 60 at beat 7: notes on the host's 16th grid",
               check_grid(segment(recorded, 4), TempoMap([(0, 120), (7, 60)]), expected, loop_steps)),
        report("b  tempo ramp 120 -> 80 over beats 4 to 20: notes on the host's 16th grid",
               check_grid(segment(host_time, 7), GridMap(out / "ramp-grid.txt"), expected, loop_steps,
                          RAMP_TOLERANCE, HELD_CHORD_END, (RAMP_START, RAMP_UNSEEN_TOLERANCE))),
        report("e  a 4-bar loop over the 3-bar pattern: every repeat plays the first pass",
               check_loop(*read_loop_passes(out / "host-time-log.txt", 8, LOOP_END), LOOP_END, expected, loop_steps)),
        report("c  the reopened session plays the same notes",
               compare_playbacks(segment(recorded, 5), segment(reopened, 6), four_seconds,
                                 ("before saving", "reopened"))),
        report("d  offline export plays what realtime playback plays",
               compare_playbacks(segment(recorded, 1), segment(recorded, 2), four_seconds,
                                 ("realtime", "export"))),
    ]
    if len(sys.argv) < 5 or sys.argv[4] == "VST3":
        passed += [
            report("c  parameters set through the host survive save and reopen",
                   compare_values(read_parameters(out / "saved.txt"),
                                  {p: v for p, (_, v) in read_parameters(out / "reopened.txt").items()},
                                  "reopened value")),
            report("c  the host keeps the plug-in's actual values, fresh and saved",
                   compare_values(read_parameters(out / "fresh.txt"),
                                  stored_parameter_values(session / "fresh.ardour"), "fresh instance: host keeps")
                   + compare_values(read_parameters(out / "saved.txt"),
                                    stored_parameter_values(session / "arp.ardour"), "saved session: host keeps")),
        ]
    print(f"daw: {passed.count(True)} of {len(passed)} cases passed")
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
