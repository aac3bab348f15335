/*
 * Checks how PatternMidiFile turns a PatternPreview into MIDI data, without touching the disk.
 * Tests build a preview with makeNote and makePreview, and roundTrip writes it to bytes and parses
 * them again. The resulting events are compared as text, in track order, so the order of events on
 * one tick is tested as well. Preview times are in steps of 120 ticks, which is how the expected
 * numbers come about.
 */
#include "MidiReadBack.h"

#include "export/PatternMidiFile.h"

#include <gtest/gtest.h>

namespace
{
using Events = std::vector<std::string>;

// Times are in steps. The default pitch and velocity are the "60 100" seen in many expected
// events.
PreviewNote makeNote (double start, double length, int pitch = 60, int velocity = 100)
{
    PreviewNote note;
    note.start = start;
    note.length = length;
    note.displayLength = length;
    note.pitch = pitch;
    note.velocity = velocity;
    note.step = (int) start;
    return note;
}

// Each controller event is given as time in steps, controller number and value.
PatternPreview makePreview (int length, std::vector<PreviewNote> notes, std::vector<PreviewCc> ccs = {})
{
    PatternPreview preview;
    preview.length = length;
    preview.notes = std::move (notes);
    preview.ccEvents = std::move (ccs);
    return preview;
}

// Going through bytes tests what a file would hold, not just the objects in memory. It takes a
// pointer so that tests can pass null for a missing preview.
juce::MidiFile roundTrip (const PatternPreview* preview, double tempo = 120.0)
{
    return MidiReadBack::parse (MidiReadBack::toBytes (PatternMidiFile::create (preview, tempo)));
}

// Track 1 holds notes and controllers; track 0 holds the tempo.
Events noteTrack (const PatternPreview& preview)
{
    return MidiReadBack::events (roundTrip (&preview), 1);
}
} // namespace

TEST (PatternMidiFile, HeaderIsFormatOneWithTwoTracksAt480Ticks)
{
    const auto preview = makePreview (16, { makeNote (0.0, 1.0) });
    const auto bytes = MidiReadBack::toBytes (PatternMidiFile::create (&preview, 120.0));
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());

    // The header chunk is 14 bytes long: a four-letter name, a four-byte length and three 16-bit
    // numbers, high byte first. Checking the size first keeps the reads below inside the block.
    ASSERT_GE (bytes.getSize(), (size_t) 14);
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (b), 4), "MThd");
    EXPECT_EQ ((b[8] << 8) | b[9], 1);      // format
    EXPECT_EQ ((b[10] << 8) | b[11], 2);    // tracks
    EXPECT_EQ ((b[12] << 8) | b[13], 480);  // ticks per quarter note

    const auto file = MidiReadBack::parse (bytes);
    EXPECT_EQ (file.getTimeFormat(), 480);
    EXPECT_EQ (MidiReadBack::events (file, 0), (Events { "0 tempo 500000", "1920 end" }));
}

TEST (PatternMidiFile, NotesWrapPastTheLoopEndByAtLeastOneTick)
{
    struct Case
    {
        const char* name;
        double start, length;
        Events expected;
    };

    // A note at 15.5 of length 1 spans ticks 1860 to 1980, so 60 ticks wrap to the start and come
    // first in the track. A remainder of 0.9 ticks is dropped, while exactly one tick is kept. A
    // note that starts on the loop end vanishes altogether, its remainder included.
    const Case cases[] = {
        { "inside the loop", 2.0, 0.5, { "240 on 60 100", "300 off 60", "1920 end" } },
        { "half a step past the end", 15.5, 1.0, { "0 on 60 100", "60 off 60", "1860 on 60 100", "1920 off 60", "1920 end" } },
        { "ending exactly at the end", 15.0, 1.0, { "1800 on 60 100", "1920 off 60", "1920 end" } },
        { "under one tick past the end", 15.0, 1.0 + 0.9 / 120.0, { "1800 on 60 100", "1920 off 60", "1920 end" } },
        { "one tick past the end", 15.0, 1.0 + 1.0 / 120.0, { "0 on 60 100", "1 off 60", "1800 on 60 100", "1920 off 60", "1920 end" } },
        { "on the last tick", 1919.0 / 120.0, 1.0 / 120.0, { "1919 on 60 100", "1920 off 60", "1920 end" } },
        { "starting at the loop end", 16.0, 1.0, { "1920 end" } },
        { "from the last tick past the end", 1919.0 / 120.0, 1.0, { "0 on 60 100", "119 off 60", "1919 on 60 100", "1920 off 60", "1920 end" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (noteTrack (makePreview (16, { makeNote (c.start, c.length) })), c.expected) << c.name;
}

TEST (PatternMidiFile, VelocitiesAndPitchesAreLimitedToTheirBytes)
{
    // Velocity 0 becomes 1, since a note-on with velocity 0 would be read as a note-off; 300
    // becomes 127. Pitches 140 and -2 move to 127 and 0 instead of being left out.
    const auto preview = makePreview (16, { makeNote (0.0, 1.0, 60, 0),
                                            makeNote (1.0, 1.0, 61, 127),
                                            makeNote (2.0, 1.0, 62, 300),
                                            makeNote (3.0, 1.0, 140, -4),
                                            makeNote (4.0, 1.0, -2, 64) });

    EXPECT_EQ (noteTrack (preview), (Events { "0 on 60 1", "120 off 60",
                                              "120 on 61 127", "240 off 61",
                                              "240 on 62 127", "360 off 62",
                                              "360 on 127 1", "480 off 127",
                                              "480 on 0 64", "600 off 0",
                                              "1920 end" }));
}

TEST (PatternMidiFile, ControllersFollowTheNotesOfTheirTick)
{
    // The loop ends at tick 960. Time 959.7 / 120 would round to 960 and is held at 959, after the
    // event already there, so the two keep their order. Controller 300 and value 200 are both
    // limited to 127.
    const auto preview = makePreview (8, { makeNote (1.0, 0.5, 64) },
                                      { { 0.0, 74, 10 }, { 1.0, 74, 200 }, { 2.0, 300, 5 }, { 8.0, 74, 1 },
                                        { 959.0 / 120.0, 74, 2 }, { 959.7 / 120.0, 74, 3 } });

    // The event at the loop end (time 8) would fall after the end of the track;
    // one that rounds onto the loop end stays on the last tick inside it.
    EXPECT_EQ (noteTrack (preview), (Events { "0 cc 74 10", "120 on 64 100", "120 cc 74 127", "180 off 64",
                                              "240 cc 127 5", "959 cc 74 2", "959 cc 74 3", "960 end" }));
}

// A note that ends on the tick where the next note of its pitch starts must
// be closed first, or importers pair the next note-on with the old note-off
// and the next note loses its length. Both ways this happens are covered:
// a remainder wrapped from the loop end onto a note near the start, and
// lengths whose sum lands a hair past the next start.
TEST (PatternMidiFile, NoteEndingWhereTheNextOfItsPitchStartsIsClosedFirst)
{
    // The second note runs from tick 1800 to 2040. Its 120 ticks past the end wrap to 0-120, and
    // the first note starts at 120.
    const auto wrapped = makePreview (16, { makeNote (1.0, 0.5, 62), makeNote (15.0, 2.0, 62) });
    EXPECT_EQ (noteTrack (wrapped), (Events { "0 on 62 100", "120 off 62", "120 on 62 100", "180 off 62",
                                              "1800 on 62 100", "1920 off 62", "1920 end" }));

    // In floating point 0.1 + 0.2 is slightly more than 0.3, yet both times round to tick 36. The
    // check below makes sure the end really lies past the next start, without which this case
    // would prove nothing.
    const auto legato = makePreview (16, { makeNote (0.0, 0.1 + 0.2, 67), makeNote (0.3, 0.5, 67) });
    ASSERT_GT ((legato.notes[0].start + legato.notes[0].length) * 120.0, legato.notes[1].start * 120.0);
    EXPECT_EQ (noteTrack (legato), (Events { "0 on 67 100", "36 off 67", "36 on 67 100", "96 off 67", "1920 end" }));

    // Every note-on keeps its own note-off once the file is read back.
    auto file = roundTrip (&wrapped);
    // The parser was told not to pair notes, so that is done here, on a copy of the track.
    auto track = *file.getTrack (1);
    track.updateMatchedPairs();
    Events pairs;

    for (int i = 0; i < track.getNumEvents(); ++i)
        if (track.getEventPointer (i)->message.isNoteOn())
            pairs.push_back (std::to_string (juce::roundToInt (track.getEventTime (i))) + "-"
                             + std::to_string (juce::roundToInt (track.getTimeOfMatchingKeyUp (i))));

    EXPECT_EQ (pairs, (Events { "0-120", "120-180", "1800-1920" }));
}

// Two sounding notes of one pitch cannot be told apart in a MIDI file, so
// they are written one after the other: the earlier ends where the later
// begins, and notes starting together become one.
TEST (PatternMidiFile, OverlappingNotesOfOnePitchAreWrittenOneAfterTheOther)
{
    struct Case
    {
        const char* name;
        std::vector<PreviewNote> notes;
        Events expected;
    };

    // Of the notes with the same start, one remains with length 0.75 and velocity 100, ending at
    // 2.75 * 120 = 330. A long note cut by a shorter one inside it does not resume afterwards:
    // 0-480 becomes 0-120. A wrapped remainder is cut in the same way, here from 0-120 to 0-30 by
    // the note at step 0.25.
    const Case cases[] = {
        { "same start", { makeNote (2.0, 0.5, 70, 80), makeNote (2.0, 0.75, 70, 100), makeNote (2.0, 0.25, 70, 90) },
          { "240 on 70 100", "330 off 70", "1920 end" } },
        { "later start", { makeNote (0.0, 2.0, 70), makeNote (1.0, 2.0, 70, 90) },
          { "0 on 70 100", "120 off 70", "120 on 70 90", "360 off 70", "1920 end" } },
        { "inside a longer note", { makeNote (0.0, 4.0, 70), makeNote (1.0, 1.0, 70) },
          { "0 on 70 100", "120 off 70", "120 on 70 100", "240 off 70", "1920 end" } },
        { "wrapped onto a note", { makeNote (0.25, 0.5, 70), makeNote (15.0, 2.0, 70) },
          { "0 on 70 100", "30 off 70", "30 on 70 100", "90 off 70", "1800 on 70 100", "1920 off 70", "1920 end" } },
        { "other pitches untouched", { makeNote (0.0, 2.0, 70), makeNote (1.0, 2.0, 71) },
          { "0 on 70 100", "120 on 71 100", "240 off 70", "360 off 71", "1920 end" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (noteTrack (makePreview (16, c.notes)), c.expected) << c.name;
}

TEST (PatternMidiFile, NotesShorterThanATickAreLeftOut)
{
    // The note of no length shares its start and pitch with a real one, which must come through
    // unchanged. A length of 0.002 steps is 0.24 ticks, so start and end both round to 720.
    const auto preview = makePreview (16, { makeNote (4.0, 0.0, 60), makeNote (4.0, 0.5, 60), makeNote (6.0, 0.002, 72) });
    EXPECT_EQ (noteTrack (preview), (Events { "480 on 60 100", "540 off 60", "1920 end" }));
}

TEST (PatternMidiFile, EmptyPatternsGiveOneSilentLoop)
{
    struct Case
    {
        const char* name;
        const PatternPreview* preview;
        int endTick;
    };

    // The cases below keep pointers to these previews, so they have to outlive the array.
    const auto noNotes = makePreview (32, {});
    const auto tooShort = makePreview (0, {});
    const auto ccOnly = makePreview (16, {}, { { 4.0, 1, 90 } });

    // Without a preview the loop is 16 steps long. A length of 0 is treated as one step, so the
    // track still ends after 120 ticks.
    const Case cases[] = {
        { "nothing published", nullptr, 1920 },
        { "two bars without notes", &noNotes, 3840 },
        { "length below 1", &tooShort, 120 },
    };

    for (const auto& c : cases)
    {
        const auto file = roundTrip (c.preview);
        const auto end = std::to_string (c.endTick) + " end";
        ASSERT_EQ (file.getNumTracks(), 2) << c.name;
        EXPECT_EQ (MidiReadBack::events (file, 0), (Events { "0 tempo 500000", end })) << c.name;
        EXPECT_EQ (MidiReadBack::events (file, 1), (Events { end })) << c.name;
    }

    // Controllers are written even when the pattern has no notes.
    EXPECT_EQ (noteTrack (ccOnly), (Events { "480 cc 1 90", "1920 end" }));
}

TEST (PatternMidiFile, TempoBecomesMicrosecondsPerQuarterNote)
{
    struct Case
    {
        double bpm;
        int microseconds;
    };

    // Tempi the three tempo bytes cannot hold are limited to the slowest
    // tempo they can; nonsense tempi fall back to 120.
    const Case cases[] = {
        { 120.0, 500000 }, { 90.0, 666667 }, { 300.0, 200000 }, { 133.33, 450011 },
        { 0.0, 0xffffff }, { -50.0, 0xffffff }, { 3.0, 0xffffff },
        { std::numeric_limits<double>::quiet_NaN(), 500000 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (PatternMidiFile::microsecondsPerQuarterNote (c.bpm), c.microseconds) << c.bpm;
        // Checks the written bytes as well as the function's result. A null preview will do, as
        // the tempo does not depend on the notes.
        EXPECT_EQ (MidiReadBack::events (roundTrip (nullptr, c.bpm), 0).front(),
                   "0 tempo " + std::to_string (c.microseconds)) << c.bpm;
    }
}
