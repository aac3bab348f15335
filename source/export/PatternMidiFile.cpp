#include "export/PatternMidiFile.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
constexpr int midiChannel = 1;
constexpr int maxLengthInSteps = 4096;
constexpr int maxTempoValue = 0xffffff; // the tempo event's three data bytes

// Events of one tick go out as note-offs, then note-ons, then controllers,
// so a note that ends where the next note of its pitch begins is closed
// before that next note opens, whatever order the two were rendered in.
enum EventRank : int { noteOffRank, noteOnRank, controllerRank };

struct TimedEvent
{
    int tick = 0;
    int rank = noteOnRank;
    juce::MidiMessage message;
};

// One note as written: a preview note, or the part of one that wraps to the
// loop start.
struct NoteSegment
{
    int onTick = 0;
    int offTick = 0;
    int pitch = 0;
    int velocity = 1;
};

std::vector<NoteSegment> collectSegments (const std::vector<PreviewNote>& notes, int loopEndTick)
{
    std::vector<NoteSegment> segments;
    segments.reserve (notes.size() * 2);
    const auto loopEnd = (double) loopEndTick;

    // A note no tick long would only hand importers an on and off they
    // cannot pair reliably with a neighbour of the same pitch.
    const auto add = [&segments] (int onTick, int offTick, int pitch, int velocity)
    {
        if (onTick < offTick)
            segments.push_back ({ onTick, offTick, pitch, velocity });
    };

    for (const auto& note : notes)
    {
        const auto startTick = note.start * PatternMidiFile::ticksPerStep;
        const auto endTick = (note.start + note.length) * PatternMidiFile::ticksPerStep;

        // Renders never produce these; a note outside the loop is not part of it.
        if (! std::isfinite (startTick) || ! std::isfinite (endTick) || startTick < 0.0 || startTick >= loopEnd)
            continue;

        const auto pitch = juce::jlimit (0, 127, note.pitch);
        const auto velocity = juce::jlimit (1, 127, note.velocity);

        add (juce::roundToInt (startTick), juce::roundToInt (juce::jmin (endTick, loopEnd)), pitch, velocity);

        // The part that runs past the loop end sounds again from the loop
        // start, as it does when the loop repeats.
        if (endTick - loopEnd >= 1.0)
            add (0, juce::roundToInt (juce::jmin (endTick - loopEnd, loopEnd)), pitch, velocity);
    }

    return segments;
}

// MIDI cannot tell two sounding notes of one pitch apart: an importer pairs
// each note-off with whichever note-on it likes, and a second note-on leaves
// a note-off without a note. So a note ends where the next note of its pitch
// begins, and notes of one pitch that begin on the same tick become one, as
// long as the longest and as loud as the loudest. Segments that end up no
// tick long are removed.
void separateEqualPitches (std::vector<NoteSegment>& segments)
{
    std::vector<size_t> order (segments.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&segments] (size_t a, size_t b)
    {
        const auto& x = segments[a];
        const auto& y = segments[b];
        return x.pitch != y.pitch ? x.pitch < y.pitch : x.onTick < y.onTick;
    });

    for (size_t i = 1; i < order.size(); ++i)
    {
        auto& previous = segments[order[i - 1]];
        auto& current = segments[order[i]];

        if (previous.pitch != current.pitch || previous.offTick <= current.onTick)
            continue;

        if (previous.onTick == current.onTick)
        {
            current.offTick = juce::jmax (current.offTick, previous.offTick);
            current.velocity = juce::jmax (current.velocity, previous.velocity);
        }

        previous.offTick = current.onTick;
    }

    segments.erase (std::remove_if (segments.begin(), segments.end(),
                                    [] (const NoteSegment& s) { return s.onTick >= s.offTick; }),
                    segments.end());
}

void addNotes (std::vector<TimedEvent>& events, const std::vector<PreviewNote>& notes, int loopEndTick)
{
    auto segments = collectSegments (notes, loopEndTick);
    separateEqualPitches (segments);

    for (const auto& s : segments)
    {
        events.push_back ({ s.onTick, noteOnRank, juce::MidiMessage::noteOn (midiChannel, s.pitch, (juce::uint8) s.velocity) });
        events.push_back ({ s.offTick, noteOffRank, juce::MidiMessage::noteOff (midiChannel, s.pitch, (juce::uint8) 0) });
    }
}

void addControllers (std::vector<TimedEvent>& events, const std::vector<PreviewCc>& ccEvents, int loopEndTick)
{
    for (const auto& cc : ccEvents)
    {
        const auto time = cc.time * PatternMidiFile::ticksPerStep;

        if (! std::isfinite (time) || time < 0.0 || time >= (double) loopEndTick)
            continue;

        const auto tick = juce::jmin (juce::roundToInt (time), loopEndTick - 1);

        events.push_back ({ tick, controllerRank,
                            juce::MidiMessage::controllerEvent (midiChannel, juce::jlimit (0, 127, cc.controller),
                                                                juce::jlimit (0, 127, cc.value)) });
    }
}

juce::MidiMessageSequence createNoteTrack (const PatternPreview* preview, int loopEndTick)
{
    std::vector<TimedEvent> events;

    if (preview != nullptr)
    {
        events.reserve (preview->notes.size() * 4 + preview->ccEvents.size());
        addNotes (events, preview->notes, loopEndTick);
        addControllers (events, preview->ccEvents, loopEndTick);
    }

    std::stable_sort (events.begin(), events.end(), [] (const TimedEvent& a, const TimedEvent& b)
    {
        return a.tick != b.tick ? a.tick < b.tick : a.rank < b.rank;
    });

    // Added in time order, so each addEvent appends without searching.
    juce::MidiMessageSequence track;

    for (const auto& event : events)
        track.addEvent (event.message, (double) event.tick);

    track.sort();
    track.updateMatchedPairs();
    track.addEvent (juce::MidiMessage::endOfTrack(), (double) loopEndTick);
    return track;
}
} // namespace

int PatternMidiFile::microsecondsPerQuarterNote (double tempoBpm) noexcept
{
    const auto bpm = std::isfinite (tempoBpm) ? juce::jmax (tempoBpm, 1.0) : 120.0;
    return juce::jlimit (1, maxTempoValue, juce::roundToInt (60000000.0 / bpm));
}

juce::MidiFile PatternMidiFile::create (const PatternPreview* preview, double tempoBpm)
{
    const auto lengthInSteps = preview != nullptr ? juce::jlimit (1, maxLengthInSteps, preview->length)
                                                  : defaultLengthInSteps;
    const auto loopEndTick = lengthInSteps * ticksPerStep;

    juce::MidiMessageSequence tempoTrack;
    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (microsecondsPerQuarterNote (tempoBpm)), 0.0);
    tempoTrack.addEvent (juce::MidiMessage::endOfTrack(), (double) loopEndTick);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (tempoTrack);
    file.addTrack (createNoteTrack (preview, loopEndTick));
    return file;
}
