#pragma once

#include "engine/PatternPreview.h"

#include <juce_audio_basics/juce_audio_basics.h>

// A rendered loop as a Standard MIDI File: track 1 holds the tempo, track 2
// the notes and lane controllers on MIDI channel 1. Both tracks end at the
// loop end, so a host that imports the file gets a clip of exactly one loop.
namespace PatternMidiFile
{
inline constexpr int ticksPerQuarterNote = 480;
inline constexpr int ticksPerStep = ticksPerQuarterNote / 4; // one 16th
inline constexpr int defaultLengthInSteps = 16;              // one bar when nothing was rendered

// The file of one loop. preview may be nullptr (nothing published yet),
// which gives one empty bar. tempoBpm is the tempo the loop played at.
juce::MidiFile create (const PatternPreview* preview, double tempoBpm);

// The tempo meta value: microseconds per quarter note, limited to what the
// event's three bytes can hold.
int microsecondsPerQuarterNote (double tempoBpm) noexcept;
} // namespace PatternMidiFile
