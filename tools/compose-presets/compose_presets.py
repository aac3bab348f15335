#!/usr/bin/env python3
"""Writes resources/FactoryPresets.json from the musical sketches below.

Each scene is written as a voice line: one character per grid column,
'x' Step, 'C' Chord, 'R' Root, '1'..'7' a scale degree, 'O' the octave,
'.' nothing. Scenes of an Expanded (complex) preset may add overlay rows
(on_step, on_chord, on_root, on_degree0, on_degree1, on_degree) that light
further cells in the same columns. The document keeps the older
stored form: scenes without "syncedRate", "cc_lane_1" or "ties_r" keys and
actions with an "actionKind" of 0.

Run from the repository root:  python3 tools/compose-presets/compose_presets.py
"""

import json
import pathlib
import sys

# Choice indices, named as the parameter lists name them.
ROOT = {n: i + 1 for i, n in enumerate("C C# D D# E F F# G G# A A# B".split())}
SCALE = {n: i for i, n in enumerate(["major", "minor", "dorian", "phrygian", "lydian", "mixolydian", "locrian",
                                    "harmonic minor", "melodic minor", "phrygian dominant", "whole tone",
                                    "pentatonic major", "pentatonic minor", "blues", "chromatic", "custom"])}
MODE = {n: i for i, n in enumerate(["up", "down", "up-down", "down-up", "converge", "diverge", "thirds", "skip",
                                   "pedal", "thumb", "spiral", "add one", "double", "stutter", "random",
                                   "as played"])}
RATE = {n: i for i, n in enumerate(["1/32", "1/16T", "1/32.", "1/16", "1/8T", "1/16.", "1/8", "1/4T", "1/8.",
                                   "1/4", "1/4.", "1/2", "1/2.", "1/1", "free"])}
CHORD = {n: i for i, n in enumerate(["off", "root", "octave", "power", "triad", "7th", "sus4", "sus2", "9th",
                                    "11th"])}
VOICING = {n: i for i, n in enumerate(["close", "open", "drop 1", "drop 2", "drop 3", "wide", "auto"])}
BASS = {n: i for i, n in enumerate(["none", "add bass", "two bass", "fifth below", "root+fifth", "pedal"])}
CHORD_ROW = {n: i for i, n in enumerate(["match", "octave", "power", "triad", "triad+bass", "open", "open+bass",
                                        "1st inv", "2nd inv"])}
TRANSPOSE = {"+2 oct": 0, "+1 oct": 1, "0": 2, "-1 oct": 3, "-2 oct": 4}
LANE_TARGET = {"off": -2, "velocity": -1}

# Param kinds of marker actions and their value encodings (see the marker model).
PARAM_KIND = {n: i for i, n in enumerate(["input", "bass", "chord type", "voicing", "octave", "arp on", "mode", "rate",
                                         "octaves", "gate", "swing", "root", "scale"])}

STEP, CHORD_ROW_INDEX, ROOT_ROW, DEGREE_ROW = 4, 3, 5, 2


def degree_value(ch):
    if ch == "O":
        return 8
    if ch in "1234567":
        return int(ch)
    raise ValueError("bad degree " + ch)


def grid(line, overlays, complex_grid, name):
    if len(line) != 16:
        raise ValueError(f"{name}: voice line must have 16 columns: {line!r}")
    cells = [[0] * 16 for _ in range(6)]

    def light(row_key, column, ch):
        if ch == ".":
            return
        if row_key == "line":
            if ch == "x":
                cells[STEP][column] = 1
            elif ch == "C":
                cells[CHORD_ROW_INDEX][column] = 1
            elif ch == "R":
                cells[ROOT_ROW][column] = 1
            else:
                cells[DEGREE_ROW][column] = degree_value(ch)
        elif row_key in ("on_degree0", "on_degree1", "on_degree"):
            cells[{"on_degree0": 0, "on_degree1": 1, "on_degree": 2}[row_key]][column] = degree_value(ch)
        else:
            cells[{"on_step": STEP, "on_chord": CHORD_ROW_INDEX, "on_root": ROOT_ROW}[row_key]][column] = 1

    for column, ch in enumerate(line):
        light("line", column, ch)
    for key, row in overlays.items():
        if len(row) != 16:
            raise ValueError(f"{name}: overlay {key} must have 16 columns")
        for column, ch in enumerate(row):
            light(key, column, ch)

    if not complex_grid:
        if overlays:
            raise ValueError(f"{name}: overlays need an Expanded grid")
        for column in range(16):
            if sum(1 for r in range(2, 6) if cells[r][column]) > 1:
                raise ValueError(f"{name}: compact grid with two cells in column {column}")
    if not any(any(row) for row in cells):
        raise ValueError(f"{name}: empty grid")
    return cells


def row_text(values):
    return ",".join(str(v) for v in values)


def scene(line, chord="triad", voicing="close", bass="none", octave=0, mode="up", rate="1/16", octaves=1,
          gate=0.5, free_hz=2.0, input_enabled=True, lane=None, chord_row=None, **overlays):
    return dict(line=line, chord=chord, voicing=voicing, bass=bass, octave=octave, mode=mode, rate=rate,
                octaves=octaves, gate=gate, free_hz=free_hz, input_enabled=input_enabled, lane=lane,
                chord_row=chord_row, overlays=overlays)


def scene_object(s, complex_grid, name):
    cells = grid(s["line"], s["overlays"], complex_grid, name)
    lane = s["lane"] if s["lane"] is not None else [-1] * 16
    if len(lane) != 16 or any(v < -1 or v > 127 for v in lane):
        raise ValueError(f"{name}: lane needs 16 values in -1..127")
    if not (0.05 <= s["gate"] <= 1.0):
        raise ValueError(f"{name}: gate out of range")
    o = {
        "inputEnabled": s["input_enabled"],
        "bass": BASS[s["bass"]],
        "chordType": CHORD[s["chord"]],
        "voicing": VOICING[s["voicing"]],
        "octave": s["octave"],
        "arpEnabled": True,
        "mode": MODE[s["mode"]],
    }
    if s["chord_row"] is not None:
        o["chordRowType"] = CHORD_ROW[s["chord_row"]]
    o.update({
        "rate": RATE[s["rate"]],
        "freeHz": float(s["free_hz"]),
        "octaves": s["octaves"],
        "gate": float(s["gate"]),
    })
    for r in range(6):
        o[f"cells_r{r}"] = row_text(cells[r])
    o["cc_lane_0"] = row_text(lane)
    return o


def action(kind, scene_target=0, cont=False, param_kind=0, param_value=4, amount=0, unit=0):
    return {"action": kind, "sceneTarget": scene_target, "sceneContinue": cont, "paramKind": param_kind,
            "paramValue": param_value, "transposeAmount": amount, "transposeUnit": unit, "actionKind": 0}


def marker(bar, scene_index, degree=0, cont=False, step=0, params=(), transpose=None):
    """A marker at a bar (1-based) plus steps, switching to a scene with a degree.

    params: (kind name, value index) pairs for Param actions; transpose: (amount, unit) with
    unit "st" or "oct"."""
    actions = [action(0, scene_target=scene_index, cont=cont, amount=degree)]
    for kind, value in params:
        actions.append(action(1, param_kind=PARAM_KIND[kind], param_value=value))
    if transpose is not None:
        amount, unit = transpose
        actions.append(action(2, amount=amount, unit={"st": 0, "oct": 1}[unit]))
    return {"stepPos": (bar - 1) * 16 + step, "actions": actions}


def preset(name, preset_id, key, scale, scenes, markers=None, bars=4, grid_length=16, complex_grid=False,
           swing=0.0, lane_target="off", velocity="input", transpose="0", cutoff=920.0, character=0.3,
           env=0.4, decay=0.15, space=0.3, chord_row="match"):
    arranged = name.startswith("ARR - ")
    if markers is None:
        markers = [marker(1, 0)]
    if arranged and not (2 <= len(markers) <= 9):
        raise ValueError(f"{name}: an arrangement needs 2 to 9 markers")
    if not arranged and len(markers) != 1:
        raise ValueError(f"{name}: a scene preset has one marker")
    if markers[0]["stepPos"] != 0:
        raise ValueError(f"{name}: the first marker sits at step 0")
    for m in markers:
        if m["stepPos"] >= bars * 16:
            raise ValueError(f"{name}: marker beyond the arrangement")
        if m["actions"][0]["sceneTarget"] >= len(scenes):
            raise ValueError(f"{name}: marker points at a missing scene")

    params = {
        "root": ROOT[key] if key != "off" else 0,
        "scale": SCALE[scale],
        "velocitymode": {"input": 0, "fixed": 1}[velocity],
        "globaltranspose": TRANSPOSE[transpose],
        "synthcutoff": float(cutoff),
        "synthcharacter": float(character),
        "synthenvamt": float(env),
        "synthampdecay": float(decay),
        "synthspace": float(space),
        "arplength": bars - 1,
        "arpchordrowtype": CHORD_ROW[chord_row],
        "arpgridlength": grid_length - 1,
        "arpcomplex": complex_grid,
        "arpswing": float(swing),
        "arpcclanenumber": LANE_TARGET.get(lane_target, lane_target),
        "arparrangerenabled": arranged,
    }

    objects = [scene_object(s, complex_grid, name) for s in scenes]
    # The slots the sketch leaves free repeat its scenes in order, so every
    # scene a user picks belongs to the preset.
    all_scenes = [objects[i % len(objects)] for i in range(16)]

    return {
        "id": preset_id,
        "name": name,
        "description": "",
        "version": 1,
        "params": params,
        "scenes": all_scenes,
        "markers": [{"slot": i, "stepPos": m["stepPos"], "actions": m["actions"]} for i, m in enumerate(markers)],
    }


ALL_STEPS = "x" * 16


def default_presets():
    plain = dict(key="C", scale="minor", cutoff=920.0, env=0.4, decay=0.15, lane_target="off")
    default = preset("Default", "0ea384eb", scenes=[scene(ALL_STEPS)], character=0.5, space=0.4, **plain)
    empty = preset("Empty", "e3583ce4", scenes=[scene(ALL_STEPS)], character=0.3, space=0.3, **plain)
    empty_scene = empty["scenes"][0].copy()
    empty_scene["cells_r4"] = row_text([0] * 16)
    empty["scenes"] = [empty_scene] * 16
    for p in (default, empty):
        p["params"]["arparrangerenabled"] = False
        p["markers"] = [{"slot": 0, "stepPos": 0,
                         "actions": [action(0, scene_target=0, cont=False, param_kind=0, param_value=4)]}]
    return [default, empty]


def accents(*values):
    return list(values)


def arrangements():
    return [
        # Bright pop: I-V-vi-IV with a root-and-arp verse and a backbeat lift.
        preset("ARR - Assembly", "5d1c7a20", "C", "major", bars=4, swing=0.1, lane_target="velocity",
               cutoff=2400, character=0.45, env=0.5, decay=0.25, space=0.35,
               scenes=[
                   scene("R.x.x.xxR.x.xx.x", octaves=2, gate=0.55,
                         lane=accents(112, -1, 72, -1, 92, -1, 70, 84, 106, -1, 72, -1, 90, 76, -1, 82)),
                   scene("x.x.C.x.x.xxC.xx", mode="skip", octaves=2, gate=0.45,
                         lane=accents(100, -1, 70, -1, 118, -1, 72, -1, 96, -1, 78, 70, 118, -1, 74, 80)),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 4, cont=True), marker(3, 1, 5), marker(4, 1, 3)]),

        # Wide dorian vistas over eight bars: open sus2, then spiral, then a descent.
        preset("ARR - Mountain", "7b3e91c4", "D", "dorian", bars=8, cutoff=1400, character=0.25, env=0.3,
               decay=0.9, space=0.7,
               scenes=[
                   scene("x.xxxxx.x.xxxxx.", chord="sus2", voicing="open", mode="up-down", rate="1/8",
                         octaves=3, gate=0.85),
                   scene("x..x..x.x..x..x.", voicing="wide", octave=-1, mode="spiral", rate="1/16.", octaves=2,
                         gate=0.7),
                   scene("C.x.x.x.C.x.x.xx", chord="7th", voicing="drop 2", mode="down", rate="1/8",
                         octaves=2, gate=0.75),
               ],
               markers=[marker(1, 0, 0), marker(3, 0, 3), marker(5, 1, 0), marker(6, 1, 6), marker(7, 2, 3),
                        marker(8, 2, 4)]),

        # Showbiz swing: sevenths in thirds, then charleston ninths.
        preset("ARR - Marquee", "c2a86f13", "G", "major", bars=4, swing=0.45, lane_target="velocity",
               cutoff=3200, character=0.6, env=0.55, decay=0.3, space=0.3,
               scenes=[
                   scene("x.xxC.x.x.xxC.x.", chord="7th", voicing="drop 2", mode="thirds", octaves=2,
                         lane=accents(108, -1, 70, 88, 120, -1, 76, -1, 100, -1, 72, 86, 120, -1, 80, -1)),
                   scene("C..C..C.x.x.xxx.", chord="9th", mode="double", gate=0.4),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 5), marker(3, 1, 1),
                        marker(4, 1, 4, params=[("mode", MODE["up-down"])])]),

        # Slow, hazy ninths falling IV-iii-ii-I under a filter sweep.
        preset("ARR - Vaporize", "9e04b5d7", "D#", "major", bars=4, swing=0.25, lane_target=74,
               cutoff=900, character=0.2, env=0.2, decay=1.4, space=0.85,
               scenes=[
                   scene("x.x.xxx.x.x.xx.x", chord="9th", voicing="open", rate="1/8", gate=0.95,
                         lane=accents(20, 28, 36, 44, 52, 60, 68, 76, 84, 76, 68, 60, 52, 44, 36, 28)),
                   scene("C.xxx.x.C.xxx.x.", chord="7th", voicing="drop 3", mode="down-up", rate="1/8",
                         octaves=2, gate=0.9,
                         lane=accents(84, 76, 68, 60, 52, 44, 36, 28, 20, 28, 36, 44, 52, 60, 68, 76)),
               ],
               markers=[marker(1, 0, 3), marker(2, 0, 2), marker(3, 1, 1, params=[("swing", 8)]),
                        marker(4, 1, 0)]),

        # A galloping western: thumb-picked chords, power gallop, and a lonesome lick.
        preset("ARR - Westwards", "41f6d2a8", "E", "minor", bars=4, lane_target="velocity", cutoff=2000,
               character=0.7, env=0.6, decay=0.2, space=0.5,
               scenes=[
                   scene("R.C.x.C.R.C.x.C.", bass="fifth below", gate=0.4,
                         lane=accents(116, -1, 70, 82, 110, -1, 70, 82, 114, -1, 70, 82, 108, -1, 72, 86)),
                   scene("x.xxx.xxx.xxx.xx", chord="power", mode="pedal", octaves=2, gate=0.35,
                         lane=accents(120, -1, 76, 88, 112, -1, 76, 88, 118, -1, 76, 88, 110, -1, 80, 92)),
                   scene("1.35.O.7.5.4.3..", gate=0.6),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 6), marker(3, 1, 5), marker(4, 2, 0)]),

        # Rowing in twelve-eight: eighth-note triplets over a twelve-step grid.
        preset("ARR - Paddle", "e87c3b05", "F", "major", bars=4, grid_length=12, cutoff=1800, character=0.35,
               env=0.35, decay=0.5, space=0.55,
               scenes=[
                   scene("R.xx.xR.xx.x....", voicing="open", mode="up-down", rate="1/8T", octaves=2, gate=0.7),
                   scene("x.xx.xC.xx.x....", chord="7th", mode="diverge", rate="1/8T", octaves=2, gate=0.6),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 3), marker(3, 1, 0), marker(4, 1, 4)]),

        # Jazz ii-V-I-vi: walking bass on the beats, drop-2 comping, a swung line.
        preset("ARR - Linguist", "3ad95e62", "A#", "major", bars=4, complex_grid=True, swing=0.55,
               lane_target="velocity", cutoff=1600, character=0.4, env=0.3, decay=0.4, space=0.3,
               scenes=[
                   scene("R..CR.C.R...R.C.", chord="7th", voicing="drop 2", bass="add bass", gate=0.45,
                         lane=accents(96, -1, -1, 84, 90, -1, 76, -1, 94, -1, -1, -1, 88, -1, 80, -1)),
                   scene("x.xxx.x.xx.xx.x.", chord="9th", mode="skip", rate="1/8T", octaves=2,
                         on_chord="C.......C......."),
               ],
               markers=[marker(1, 0, 1), marker(2, 0, 4), marker(3, 1, 0), marker(4, 0, 5)]),

        # An elegant, slow wader: wide sus2, a spiral, then a sung line, under a mod-wheel swell.
        preset("ARR - Heron", "b6107fd9", "B", "minor", bars=8, lane_target=1, cutoff=1100, character=0.15,
               env=0.25, decay=1.2, space=0.8,
               scenes=[
                   scene("x.x.x.x.x.x.x.x.", chord="sus2", voicing="open", mode="up-down", rate="1/8.",
                         octaves=2, gate=0.9, lane=accents(0, 8, 16, 24, 32, 40, 48, 56, 64, 56, 48, 40, 32,
                                                           24, 16, 8)),
                   scene("xxxxxxx.xxxxxx..", voicing="open", mode="spiral", rate="1/8", octaves=2, gate=0.8,
                         lane=accents(40, 48, 56, 64, 72, 80, 88, 96, 104, 96, 88, 80, 72, 64, 56, 48)),
                   scene("1...3...5..4.3..", rate="1/8", gate=0.95),
               ],
               markers=[marker(1, 0, 0), marker(3, 0, 5), marker(5, 1, 2), marker(7, 2, 6)]),

        # Dorian funk: stuttered seventh stabs against an octave bass.
        preset("ARR - Price", "0c5f8e3b", "C#", "dorian", bars=4, swing=0.2, lane_target="velocity",
               cutoff=2800, character=0.55, env=0.7, decay=0.12, space=0.15,
               scenes=[
                   scene("C..C.x.C..C.x.xC", chord="7th", mode="stutter", gate=0.25,
                         lane=accents(120, -1, -1, 90, -1, 70, -1, 110, -1, -1, 95, -1, 70, -1, 80, 100)),
                   scene("x.xx..x.x.xx.xx.", chord="octave", gate=0.3,
                         lane=accents(118, -1, 80, 96, -1, -1, 104, -1, 114, -1, 80, 96, -1, 86, 100, -1)),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 3), marker(3, 1, 0),
                        marker(4, 1, 3, params=[("chord type", CHORD["9th"])])]),

        # Twinkling pentatonic bursts, an octave up, lifting higher in the last bar.
        preset("ARR - Fireflies", "f3d2a961", "E", "pentatonic major", bars=4, transpose="+1 oct",
               lane_target="velocity", cutoff=5000, character=0.2, env=0.5, decay=0.35, space=0.9,
               scenes=[
                   scene("xx......x..x....", mode="random", rate="1/32", octaves=2,
                         lane=accents(96, 64, -1, -1, -1, -1, -1, -1, 104, -1, -1, 72, -1, -1, -1, -1)),
                   scene("O..5...3..4..2..", gate=0.3,
                         lane=accents(90, -1, -1, 70, -1, -1, -1, 84, -1, -1, 66, -1, -1, 78, -1, -1)),
               ],
               markers=[marker(1, 0, 0), marker(2, 1, 0), marker(3, 0, 3), marker(4, 1, 1, transpose=(1, "oct"))]),

        # A stately hall: organ sevenths in harmonic minor with a quick turnaround.
        preset("ARR - Vestibule", "6a2bc4e0", "G", "harmonic minor", bars=4, cutoff=1200, character=0.1, env=0.15,
               decay=1.0, space=0.75,
               scenes=[
                   scene("C.x.x.x.C.x.x.x.", chord="7th", voicing="drop 2", bass="add bass", rate="1/8", gate=0.95),
                   scene("R.xxxxxxR.xxxxxx", voicing="open", bass="root+fifth", mode="converge", gate=0.8),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 3), marker(3, 1, 4), marker(4, 1, 0),
                        marker(4, 1, 4, step=8)]),

        # Phrygian suspense: converging elevenths, 1/32 stutters, a pedal; the filter opens.
        preset("ARR - Tensions", "d45e0b7a", "E", "phrygian", bars=8, lane_target=74, cutoff=700,
               character=0.65, env=0.8, decay=0.3, space=0.4,
               scenes=[
                   scene("x.x.x.x.x.x.x.x.", chord="11th", mode="converge", gate=0.3,
                         lane=accents(10, 18, 26, 34, 42, 50, 58, 66, 74, 82, 90, 98, 106, 114, 122, 127)),
                   scene(ALL_STEPS, chord="7th", mode="stutter", rate="1/32", octaves=2,
                         lane=accents(40, 48, 56, 64, 72, 80, 88, 96, 104, 110, 116, 120, 124, 126, 127, 127)),
                   scene("R..x..R.x..R.x.x", chord="power", mode="pedal", octave=-1, gate=0.6,
                         lane=accents(127, 110, 96, 84, 127, 110, 96, 84, 127, 110, 96, 84, 127, 118, 110, 100)),
               ],
               markers=[marker(1, 0, 0), marker(3, 0, 1), marker(5, 1, 0), marker(6, 1, 1), marker(7, 2, 6),
                        marker(8, 2, 0, params=[("rate", RATE["1/32"])])]),

        # Pounding octaves and wide chords: i-VI-V-i in harmonic minor.
        preset("ARR - Fortuna", "8f71a3c6", "D", "harmonic minor", bars=4, lane_target="velocity", cutoff=2200,
               character=0.8, env=0.45, decay=0.18, space=0.6,
               scenes=[
                   scene(ALL_STEPS, chord="octave", bass="add bass", rate="1/8", gate=0.6,
                         lane=accents(120, -1, 70, -1, 95, -1, 70, -1, 115, -1, 70, -1, 95, -1, 85, -1)),
                   scene("C.C.C.C.x.x.x.x.", voicing="drop 2", mode="down", octaves=2, gate=0.45,
                         lane=accents(124, -1, 90, -1, 110, -1, 90, -1, 100, -1, 80, -1, 96, -1, 84, -1)),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 5), marker(3, 1, 4), marker(4, 1, 0)]),

        # Pastoral lydian: sus2 rolling eighths, then a simple melody; I-II.
        preset("ARR - Meadows", "2e9d6b81", "F", "lydian", bars=8, swing=0.15, cutoff=3000, character=0.3,
               env=0.35, decay=0.6, space=0.6,
               scenes=[
                   scene("x.xxx.xxx.xxx.xx", chord="sus2", voicing="open", mode="up-down", rate="1/8",
                         octaves=2, gate=0.75),
                   scene("3.5.6.5.x.x.x.x.", rate="1/8", gate=0.7),
               ],
               markers=[marker(1, 0, 0), marker(3, 0, 1), marker(5, 1, 0), marker(7, 1, 1, cont=True)]),

        # Synth-pop of its year: eighth-note bass under off-beat arpeggios.
        preset("ARR - Eighty-three", "a7c0e4f2", "A", "minor", bars=4, complex_grid=True, lane_target="velocity",
               cutoff=2600, character=0.5, env=0.6, decay=0.2, space=0.4,
               scenes=[
                   scene("R.R.R.R.R.R.R.R.", bass="add bass", octaves=2, gate=0.4,
                         on_step=".x.x.x.x.x.x.x.x",
                         lane=accents(112, 76, 96, 76, 104, 76, 96, 76, 112, 76, 96, 76, 104, 76, 96, 80)),
                   scene("R.x.RxR.x.R.RxR.", chord="7th", bass="add bass", mode="up-down", octaves=2, gate=0.4,
                         lane=accents(116, -1, 80, 92, 108, -1, 80, 92, 116, -1, 80, 92, 108, -1, 84, 96)),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 5), marker(3, 1, 2), marker(4, 1, 6)]),

        # Italo disco: galloping octave bass, then doubled triads.
        preset("ARR - Italic", "58e2f90d", "F#", "minor", bars=4, transpose="-1 oct", lane_target="velocity",
               cutoff=1500, character=0.75, env=0.65, decay=0.15, space=0.2,
               scenes=[
                   scene("x.xxx.xxx.xxx.xx", chord="octave", gate=0.45,
                         lane=accents(110, -1, 70, 90, 106, -1, 70, 90, 110, -1, 70, 90, 106, -1, 74, 94)),
                   scene(ALL_STEPS, mode="double", gate=0.35,
                         lane=accents(104, 70, 84, 70, 100, 70, 84, 70, 104, 70, 84, 70, 100, 74, 88, 78)),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 5), marker(3, 0, 3), marker(4, 1, 4)]),

        # Drama in harmonic minor: diverging triplets, falling eighths, ninth stabs.
        preset("ARR - Actress", "cb4d1e37", "C", "harmonic minor", bars=8, cutoff=2000, character=0.4, env=0.5,
               decay=0.5, space=0.7,
               scenes=[
                   scene("xxxxxx.xxxxxx...", chord="7th", octave=-1, mode="diverge", rate="1/16T",
                         octaves=2, gate=0.6),
                   scene("C.x.x.x.x.x.x.x.", voicing="drop 2", mode="down", rate="1/8", octaves=3, gate=0.8),
                   scene("C...C...C..C.C..", chord="9th", voicing="drop 1", gate=0.7),
               ],
               markers=[marker(1, 0, 0), marker(3, 0, 3), marker(5, 1, 5), marker(7, 2, 4),
                        marker(8, 1, 0, params=[("octaves", 1)])]),

        # Sunny off-beat skank, I-IV-V-IV.
        preset("ARR - Beach Day", "1f8a6c54", "A", "major", bars=4, swing=0.3, lane_target="velocity",
               cutoff=3500, character=0.35, env=0.45, decay=0.15, space=0.45,
               scenes=[
                   scene("R.C.x.C.R.C.xxC.", voicing="open", gate=0.3,
                         lane=accents(100, -1, 110, -1, 70, -1, 106, -1, 96, -1, 110, -1, 72, 70, 106, -1)),
                   scene("x.xxC.x.x.xxC.xx", mode="skip", octaves=2, gate=0.4,
                         lane=accents(96, -1, 70, 80, 112, -1, 76, -1, 92, -1, 70, 80, 112, -1, 76, 84)),
               ],
               markers=[marker(1, 0, 0), marker(2, 0, 3), marker(3, 1, 4), marker(4, 0, 3)]),

        # Dark minimal in seven: a seven-step grid turning against the bar.
        preset("ARR - Enclave", "e06b95a2", "G#", "minor", bars=4, grid_length=7, transpose="-1 oct",
               lane_target=74, cutoff=600, character=0.6, env=0.7, decay=0.25, space=0.5,
               scenes=[
                   scene("x.xx.x..........", chord="root", octaves=2, gate=0.35,
                         lane=accents(30, 60, 90, 40, 70, 100, 50, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
                   scene("x.x.xx..........", mode="add one", gate=0.3,
                         lane=accents(50, 80, 110, 60, 90, 120, 70, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
                   scene("1..5.3..........", gate=0.5,
                         lane=accents(90, 60, 30, 70, 40, 100, 50, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
               ],
               markers=[marker(1, 0, 0), marker(2, 1, 0), marker(3, 0, 5), marker(4, 2, 0)]),

        # A sixteen-bar build from a single pulse to the full band.
        preset("ARR - Gathering", "4c93d0e8", "D", "major", bars=16, complex_grid=True, swing=0.05,
               lane_target="velocity", cutoff=2000, character=0.4, env=0.5, decay=0.35, space=0.5,
               scenes=[
                   scene("x.......x.......", voicing="open", gate=0.8),
                   scene("x...x...x...x...", voicing="open", octaves=2, gate=0.6),
                   scene("R.x.x.x.R.x.x.x.", bass="add bass", octaves=2, gate=0.5,
                         lane=accents(110, -1, 76, -1, 92, -1, 76, -1, 106, -1, 76, -1, 92, -1, 80, -1)),
                   scene("R.R.R.R.R.R.R.R.", chord="7th", bass="add bass", mode="up-down", octaves=2, gate=0.45,
                         on_step=".x.x...x.x.x...x", on_chord=".....C.......C..",
                         lane=accents(118, 70, 86, 70, 112, 70, 86, 74, 116, 70, 86, 70, 112, 74, 90, 80)),
               ],
               markers=[marker(1, 0, 0), marker(3, 0, 4), marker(5, 1, 5), marker(7, 1, 3), marker(9, 2, 0),
                        marker(11, 2, 4), marker(13, 3, 5), marker(15, 3, 3), marker(16, 3, 4)]),

        # Reflections: a palindromic pattern and its mirrored melody, in dorian.
        preset("ARR - Mirror", "97ba2f1e", "G", "dorian", bars=4, lane_target="velocity", cutoff=2400,
               character=0.3, env=0.4, decay=0.3, space=0.55,
               scenes=[
                   scene("xxx.x.x..x.x.xxx", chord="7th", mode="up-down", octaves=2,
                         lane=accents(110, 80, 90, -1, 100, -1, 84, -1, -1, 84, -1, 100, -1, 90, 80, 110)),
                   scene("1.3.5.O.O.5.3.1.", mode="down-up", gate=0.6,
                         lane=accents(100, -1, 84, -1, 92, -1, 110, -1, 110, -1, 92, -1, 84, -1, 100, -1)),
               ],
               markers=[marker(1, 0, 0), marker(2, 1, 3), marker(3, 0, 3, cont=True), marker(4, 1, 0)]),
    ]


def scene_presets():
    return [
        # Snapping jaws: syncopated power stabs.
        preset("SCENE - Crocodile", "26d7f0b9", "D", "minor", swing=0.1, lane_target="velocity", cutoff=1800,
               character=0.85, env=0.75, decay=0.1, space=0.2,
               scenes=[scene("x..x..x.x..x.x..", chord="power", mode="thumb", octaves=2, gate=0.3,
                             lane=accents(127, -1, -1, 90, -1, -1, 110, -1, 100, -1, -1, 85, -1, 120, -1, -1))]),

        # A neo-classical run of triplet sixteenths: eight notes up two octaves, four back down.
        preset("SCENE - Contest", "b19e4c73", "A", "harmonic minor", grid_length=12, velocity="fixed",
               cutoff=4500, character=0.7, env=0.4, decay=0.15, space=0.3,
               scenes=[scene("xxxxxxxxxxxx....", chord="7th", mode="up-down", rate="1/16T", octaves=2, gate=0.6)]),

        # Light and playful: arpeggio notes answered by pentatonic degrees.
        preset("SCENE - Freckles", "73c5a8de", "F", "pentatonic major", swing=0.3, transpose="+1 oct",
               lane_target="velocity", cutoff=4200, character=0.25, env=0.45, decay=0.2, space=0.4,
               scenes=[scene("x.3.x.5.x.O.x.2.", mode="skip", gate=0.35,
                             lane=accents(100, -1, 80, -1, 92, -1, 84, -1, 100, -1, 88, -1, 92, -1, 76, -1))]),

        # Piano house: open sevenths on the off-beats over a root on one and three.
        preset("SCENE - Housey", "e4a1b6c2", "C", "minor", swing=0.12, lane_target="velocity", cutoff=3800,
               character=0.45, env=0.3, decay=0.35, space=0.35,
               scenes=[scene("R.C..C..R.C..C..", chord="7th", voicing="open", gate=0.25,
                             lane=accents(96, -1, 112, -1, -1, 90, -1, -1, 92, -1, 106, -1, -1, 86, -1, -1))]),

        # Low locrian pulse in a 3-3-2 rhythm with a closing and opening filter.
        preset("SCENE - Menace", "5b08e3f4", "B", "locrian", transpose="-1 oct", lane_target=74, cutoff=500,
               character=0.9, env=0.6, decay=0.3, space=0.25,
               scenes=[scene("R..x..x.R..x..x.", mode="pedal", octaves=2,
                             lane=accents(90, 84, 78, 72, 66, 60, 54, 48, 42, 48, 54, 60, 66, 72, 78, 84))]),

        # Mediterranean sevenths in thirds, triplet eighths.
        preset("SCENE - Olive", "c8f2d017", "D", "phrygian dominant", grid_length=12, cutoff=2600,
               character=0.55, env=0.35, decay=0.4, space=0.5,
               scenes=[scene("xx.xxx.xx.xx....", chord="7th", mode="thirds", rate="1/8T", octaves=2, gate=0.55)]),

        # Mechanical octaves, stuttering, with hard accents on every beat.
        preset("SCENE - Robot", "0a7d4b69", "A#", "pentatonic minor", velocity="fixed", lane_target="velocity",
               cutoff=1000, character=1.0, env=0.9, decay=0.08, space=0.1,
               scenes=[scene(ALL_STEPS, chord="octave", mode="stutter", octaves=2, gate=0.2,
                             lane=accents(127, 40, 40, 40, 100, 40, 40, 40, 120, 40, 40, 40, 100, 40, 64, 40))]),

        # A shimmering free-running spiral of lydian ninths, not tied to the tempo.
        preset("SCENE - Mirage", "f61b2a8c", "G#", "lydian", cutoff=6000, character=0.15, env=0.25, decay=1.6,
               space=0.95,
               scenes=[scene("xxxxxxx.xxxxx...", chord="9th", voicing="open", mode="spiral", rate="free",
                             free_hz=5.5, gate=0.9)]),

        # A brass-band march: bass on one and three, chords on the off-beats, a dotted tune.
        preset("SCENE - Wellington", "3e6c9f05", "A#", "major", complex_grid=True, lane_target="velocity",
               cutoff=2200, character=0.5, env=0.5, decay=0.25, space=0.45,
               scenes=[scene("R...C...R...C...", bass="add bass", gate=0.45, on_step=".x.x.xx..x.x.xx.",
                             lane=accents(116, -1, -1, 84, 100, -1, 88, 80, 112, -1, -1, 84, 100, -1, 92, -1))]),

        # Wriggling 1/32 bursts of pentatonic notes.
        preset("SCENE - Tadpole", "a2e57d3b", "G", "pentatonic major", transpose="+1 oct", lane_target="velocity",
               cutoff=5500, character=0.2, env=0.6, decay=0.1, space=0.5,
               scenes=[scene("xxxx....xx..x...", mode="random", rate="1/32", octaves=2,
                             lane=accents(100, 70, 86, 60, -1, -1, -1, -1, 96, 66, -1, -1, 90, -1, -1, -1))]),

        # A triplet gallop around a pedal note.
        preset("SCENE - Horses", "6f0d8e21", "C#", "minor", grid_length=12, cutoff=2400, character=0.6,
               env=0.5, decay=0.15, space=0.35,
               scenes=[scene("xx.xx.xx.xx.....", mode="pedal", rate="1/16T", octaves=2, gate=0.45)]),

        # Slow waves of ninths over two octaves, swelling and receding.
        preset("SCENE - Tide", "d9b3c6a0", "E", "major", lane_target="velocity", cutoff=1300, character=0.2,
               env=0.2, decay=1.8, space=1.0,
               scenes=[scene(ALL_STEPS, chord="9th", voicing="open", mode="up-down", rate="1/8", octaves=2,
                             gate=1.0,
                             lane=accents(40, 50, 60, 70, 80, 90, 100, 110, 110, 100, 90, 80, 70, 60, 50, 40))]),

        # Call and response: a pentatonic phrase answered by two chords.
        preset("SCENE - Calling", "47a0f5e9", "F#", "pentatonic minor", swing=0.2, cutoff=3000, character=0.4,
               env=0.4, decay=0.4, space=0.65,
               scenes=[scene("1.2.3...5.3.C.C.", gate=0.5)]),

        # Anthem: open chords with a bass below each bar, rolling eighths between.
        preset("SCENE - Populi", "8d4e2c7b", "D", "major", complex_grid=True, chord_row="open+bass",
               lane_target="velocity", cutoff=2800, character=0.6, env=0.35, decay=0.6, space=0.7,
               scenes=[scene("C.......C...C...", voicing="open", rate="1/8", octaves=2, gate=0.7,
                             on_step=".xxxxxx.xxx.xxxx",
                             lane=accents(124, -1, 84, -1, 96, -1, 84, -1, 118, -1, 84, -1, 110, -1, 90, -1))]),

        # Minimal techno: a five-step loop adding one note at a time, the filter cycling.
        preset("SCENE - Object", "1b6f9a4d", "F", "minor", grid_length=5, lane_target=74, cutoff=900,
               character=0.8, env=0.85, decay=0.12, space=0.3,
               scenes=[scene("x.xx............", chord="7th", mode="add one", gate=0.25,
                             lane=accents(20, 50, 80, 110, 127, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1))]),

        # Delicate elevenths in dotted eighths, an octave up.
        preset("SCENE - Primrose", "c05a7e38", "E", "mixolydian", transpose="+1 oct", cutoff=2000, character=0.1,
               env=0.3, decay=0.9, space=0.8,
               scenes=[scene("xxxxxxxxxxxxxxx.", chord="11th", voicing="drop 3", mode="as played", rate="1/8.",
                             gate=0.9)]),

        # Falling through three octaves in triplets; eleven notes to a twelve-step grid, so each
        # cascade starts one note further down.
        preset("SCENE - Falling", "9a8c1d56", "B", "melodic minor", grid_length=12, cutoff=3400,
               character=0.35, env=0.5, decay=0.3, space=0.6,
               scenes=[scene("xxxxxxxxxxx.....", chord="7th", mode="down", rate="1/16T", octaves=3, gate=0.55)]),
    ]


EXPECTED_NAMES = [
    "Default", "Empty", "ARR - Assembly", "ARR - Mountain", "ARR - Marquee", "ARR - Vaporize", "ARR - Westwards",
    "ARR - Paddle", "ARR - Linguist", "ARR - Heron", "ARR - Price", "ARR - Fireflies", "ARR - Vestibule",
    "ARR - Tensions", "ARR - Fortuna", "ARR - Meadows", "ARR - Eighty-three", "ARR - Italic", "ARR - Actress",
    "ARR - Beach Day", "ARR - Enclave", "ARR - Gathering", "ARR - Mirror", "SCENE - Crocodile", "SCENE - Contest",
    "SCENE - Freckles", "SCENE - Housey", "SCENE - Menace", "SCENE - Olive", "SCENE - Robot", "SCENE - Mirage",
    "SCENE - Wellington", "SCENE - Tadpole", "SCENE - Horses", "SCENE - Tide", "SCENE - Calling", "SCENE - Populi",
    "SCENE - Object", "SCENE - Primrose", "SCENE - Falling",
]


def main():
    presets = default_presets() + arrangements() + scene_presets()
    names = [p["name"] for p in presets]
    if names != EXPECTED_NAMES:
        sys.exit("preset names or order differ from the list")
    ids = [p["id"] for p in presets]
    if len(set(ids)) != len(ids):
        sys.exit("duplicate preset id")

    out = pathlib.Path(__file__).resolve().parents[2] / "resources" / "FactoryPresets.json"
    out.write_text(json.dumps({"presets": presets}, indent=2) + "\n", encoding="utf-8")
    print(f"wrote {len(presets)} presets to {out}")


if __name__ == "__main__":
    main()
