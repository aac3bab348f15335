#include "engine/Chords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int rootC = 0, rootD = 2, rootOff = -1;

struct ChordCase
{
    const char* what;
    int note, chordType, voicing, bass, root, scale;
    std::vector<int> expected;
};

const ChordCase chordCases[] = {
    { "C minor triad on D", 62, ChordType::triad, Voicing::close, BassOption::none, rootC, ScaleIndex::minor, { 62, 65, 68 } },
    { "C minor triad on C# takes degree 0's pattern", 61, ChordType::triad, Voicing::close, BassOption::none, rootC, ScaleIndex::minor, { 61, 64, 68 } },
    { "root Off 7th on E is built from Major", 64, ChordType::seventh, Voicing::close, BassOption::none, rootOff, ScaleIndex::minor, { 64, 68, 71, 75 } },
    { "Pentatonic Major degree 3 falls on the padded octave", 67, ChordType::triad, Voicing::close, BassOption::none, rootC, ScaleIndex::pentatonicMajor, { 67, 72 } },
    { "Sus4 in Lydian is a plain fourth", 60, ChordType::sus4, Voicing::close, BassOption::none, rootC, ScaleIndex::lydian, { 60, 65, 67 } },
    { "Sus2", 64, ChordType::sus2, Voicing::close, BassOption::none, rootC, ScaleIndex::major, { 64, 66, 71 } },
    { "triad in a low octave", 38, ChordType::triad, Voicing::close, BassOption::none, rootC, ScaleIndex::minor, { 38, 41, 44 } },
    { "9th", 60, ChordType::ninth, Voicing::close, BassOption::none, rootC, ScaleIndex::major, { 60, 64, 67, 71, 74 } },
    { "11th", 60, ChordType::eleventh, Voicing::close, BassOption::none, rootC, ScaleIndex::major, { 60, 64, 67, 71, 74, 77 } },
    { "11th near the top is limited and de-duplicated", 120, ChordType::eleventh, Voicing::close, BassOption::none, rootC, ScaleIndex::major, { 120, 124, 127 } },
    { "Root", 65, ChordType::root, Voicing::close, BassOption::none, rootC, ScaleIndex::major, { 65 } },
    { "Off", 65, ChordType::off, Voicing::close, BassOption::none, rootC, ScaleIndex::major, {} },

    { "Drop 1", 60, ChordType::triad, Voicing::drop1, BassOption::none, rootC, ScaleIndex::major, { 55, 60, 64 } },
    { "Drop 2", 60, ChordType::triad, Voicing::drop2, BassOption::none, rootC, ScaleIndex::major, { 52, 60, 67 } },
    { "Drop 3", 60, ChordType::triad, Voicing::drop3, BassOption::none, rootC, ScaleIndex::major, { 48, 64, 67 } },
    { "Wide", 60, ChordType::triad, Voicing::wide, BassOption::none, rootC, ScaleIndex::major, { 60, 76, 91 } },
    { "Open", 60, ChordType::triad, Voicing::open, BassOption::none, rootC, ScaleIndex::major, { 60, 67, 76 } },
    { "Open 7th keeps the top note", 60, ChordType::seventh, Voicing::open, BassOption::none, rootC, ScaleIndex::major, { 60, 67, 71, 76 } },
    { "Octave is never re-voiced", 60, ChordType::octave, Voicing::wide, BassOption::none, rootC, ScaleIndex::major, { 60, 72 } },
    { "Power is never re-voiced", 60, ChordType::power, Voicing::drop2, BassOption::none, rootC, ScaleIndex::major, { 60, 67 } },

    { "Add bass", 60, ChordType::triad, Voicing::close, BassOption::addBass, rootC, ScaleIndex::major, { 48, 60, 64, 67 } },
    { "Two bass", 60, ChordType::triad, Voicing::close, BassOption::twoBass, rootC, ScaleIndex::major, { 36, 48, 60, 64, 67 } },
    { "Fifth below", 60, ChordType::triad, Voicing::close, BassOption::fifthBelow, rootC, ScaleIndex::major, { 55, 60, 64, 67 } },
    { "Root+Fifth", 60, ChordType::triad, Voicing::close, BassOption::rootAndFifth, rootC, ScaleIndex::major, { 48, 55, 60, 64, 67 } },
    { "Pedal is the key's root an octave down", 62, ChordType::triad, Voicing::close, BassOption::pedal, rootC, ScaleIndex::major, { 48, 62, 65, 69 } },
    { "Pedal of a note outside the scale is its own class", 61, ChordType::triad, Voicing::close, BassOption::pedal, rootC, ScaleIndex::major, { 49, 61, 65, 68 } },
    { "Pedal with root Off adds nothing", 62, ChordType::triad, Voicing::close, BassOption::pedal, rootOff, ScaleIndex::major, { 62, 66, 69 } },
    { "bass follows the unvoiced root", 60, ChordType::triad, Voicing::wide, BassOption::addBass, rootC, ScaleIndex::major, { 48, 60, 76, 91 } },
    { "bass without a chord", 60, ChordType::off, Voicing::close, BassOption::addBass, rootC, ScaleIndex::major, { 48 } },
    { "low bass is limited to 0", 10, ChordType::triad, Voicing::close, BassOption::twoBass, rootOff, ScaleIndex::major, { 0, 10, 14, 17 } },
    { "out-of-range choices are limited (11th, Auto, Pedal)", 61, 40, 40, 40, rootD, ScaleIndex::major, { 38, 61, 64, 67, 71, 74, 78 } },
};
} // namespace

TEST (Chords, BuildChordTable)
{
    for (const auto& c : chordCases)
    {
        PitchList previous;
        const auto chord = buildChord (c.note, c.chordType, c.voicing, c.bass, c.root, scaleFor (c.scale, 0), previous);
        EXPECT_EQ (chord.toVector(), c.expected) << c.what;
    }
}

TEST (Chords, AutoVoicingLeadsFromThePreviousChord)
{
    const auto major = scaleFor (ScaleIndex::major, 0);
    PitchList previous;

    // Nothing to lead from: the chord stays as built and is remembered.
    EXPECT_EQ (buildChord (60, ChordType::triad, Voicing::automatic, BassOption::none, rootC, major, previous).toVector(),
               (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (previous.toVector(), (std::vector<int> { 60, 64, 67 }));

    // G5 B5 D6 moves down next to C E G; the bass note is not remembered.
    EXPECT_EQ (buildChord (79, ChordType::triad, Voicing::automatic, BassOption::fifthBelow, rootC, major, previous).toVector(),
               (std::vector<int> { 59, 62, 67, 74 }));
    EXPECT_EQ (previous.toVector(), (std::vector<int> { 59, 62, 67 }));

    // Chords of fewer than three notes are remembered too.
    buildChord (65, ChordType::root, Voicing::automatic, BassOption::none, rootC, major, previous);
    EXPECT_EQ (previous.toVector(), (std::vector<int> { 65 }));

    // Other voicings neither read nor write the memory.
    buildChord (62, ChordType::triad, Voicing::close, BassOption::none, rootC, major, previous);
    EXPECT_EQ (previous.toVector(), (std::vector<int> { 65 }));
}

TEST (Chords, VoiceHeldNotes)
{
    struct Case { const char* what; PitchList held; int voicing; std::vector<int> expected; };
    const Case cases[] = {
        { "Close sorts", { 64, 60, 67 }, Voicing::close, { 60, 64, 67 } },
        { "Open works on the sorted notes", { 67, 64, 60 }, Voicing::open, { 60, 67, 76 } },
        { "Drop 2 of four notes", { 60, 64, 67, 71 }, Voicing::drop2, { 55, 60, 64, 71 } },
        { "two notes are not re-voiced", { 64, 60 }, Voicing::wide, { 60, 64 } },
        { "limited and de-duplicated", { 100, 110, 120 }, Voicing::wide, { 100, 122, 127 } },
        { "nothing held", {}, Voicing::drop1, {} },
    };

    for (const auto& c : cases)
    {
        PitchList previous { 1, 2, 3 };
        EXPECT_EQ (voiceHeldNotes (c.held, c.voicing, previous).toVector(), c.expected) << c.what;
        EXPECT_EQ (previous.toVector(), (std::vector<int> { 1, 2, 3 })) << c.what;
    }

    PitchList previous { 60, 64, 67 };
    EXPECT_EQ (voiceHeldNotes ({ 77, 81, 84 }, Voicing::automatic, previous).toVector(), (std::vector<int> { 60, 65, 69 }));
    EXPECT_EQ (previous.toVector(), (std::vector<int> { 60, 65, 69 }));
}

TEST (Chords, ChordRowChordTable)
{
    struct Case { const char* what; int note, type, root, scale; std::vector<int> expected; };
    const Case cases[] = {
        { "Octave", 60, ChordRowType::octave, rootC, ScaleIndex::major, { 60, 72 } },
        { "Power", 60, ChordRowType::power, rootC, ScaleIndex::major, { 60, 67 } },
        { "Triad", 60, ChordRowType::triad, rootC, ScaleIndex::major, { 60, 64, 67 } },
        { "Triad + Bass", 60, ChordRowType::triadPlusBass, rootC, ScaleIndex::major, { 48, 60, 64, 67 } },
        { "Open", 60, ChordRowType::open, rootC, ScaleIndex::major, { 60, 67, 76 } },
        { "Open + Bass", 60, ChordRowType::openPlusBass, rootC, ScaleIndex::major, { 48, 60, 67, 76 } },
        { "1st Inv", 60, ChordRowType::firstInversion, rootC, ScaleIndex::major, { 64, 67, 72 } },
        { "2nd Inv", 60, ChordRowType::secondInversion, rootC, ScaleIndex::major, { 67, 72, 76 } },
        { "unknown type gives the triad", 62, 99, rootC, ScaleIndex::major, { 62, 65, 69 } },
        { "outside the scale: the root degree in its octave", 61, ChordRowType::triad, rootC, ScaleIndex::major, { 60, 64, 67 } },
        { "outside the scale just below the root", 59, ChordRowType::triad, rootC, ScaleIndex::minor, { 48, 51, 55 } },
        { "root Off: a major triad on the note", 62, ChordRowType::triad, rootOff, ScaleIndex::minor, { 62, 66, 69 } },
        { "padded degrees are stacked upwards", 67, ChordRowType::triad, rootC, ScaleIndex::pentatonicMajor, { 67, 72, 84 } },
        { "limited, not de-duplicated", 127, ChordRowType::octave, rootC, ScaleIndex::major, { 127, 127 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (buildChordRowChord (c.note, c.type, c.root, scaleFor (c.scale, 0)).toVector(), c.expected) << c.what;
}
