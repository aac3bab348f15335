#include "engine/HeldNotes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct TimedMessage
{
    int sample;
    juce::MidiMessage message;
};

juce::MidiBuffer makeBuffer (std::initializer_list<TimedMessage> events)
{
    juce::MidiBuffer buffer;

    for (const auto& e : events)
        buffer.addEvent (e.message, e.sample);

    return buffer;
}

std::vector<std::pair<int, std::vector<juce::uint8>>> contents (const juce::MidiBuffer& buffer)
{
    std::vector<std::pair<int, std::vector<juce::uint8>>> result;

    for (const auto m : buffer)
        result.push_back ({ m.samplePosition, { m.data, m.data + m.numBytes } });

    return result;
}

juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

bool press (HeldNotes& notes, int note, int velocity = 100)
{
    auto buffer = makeBuffer ({ { 0, on (note, velocity) } });
    return notes.processMidi (buffer);
}

bool release (HeldNotes& notes, int note)
{
    auto buffer = makeBuffer ({ { 0, off (note) } });
    return notes.processMidi (buffer);
}
} // namespace

TEST (HeldNotes, PressReleaseAndLatchSequences)
{
    enum Kind { keyDown, keyUp, latch };
    struct Step { Kind kind; int value; std::vector<int> heldAfter; };
    struct Sequence { const char* what; std::vector<Step> steps; };

    const Sequence sequences[] = {
        { "releasing E4 of C4 E4 G4",
          { { keyDown, 60, { 60 } }, { keyDown, 64, { 60, 64 } }, { keyDown, 67, { 60, 64, 67 } }, { keyUp, 64, { 60, 67 } } } },
        { "latched chord is replaced by the next press after all keys are up",
          { { latch, 1, {} }, { keyDown, 60, { 60 } }, { keyDown, 64, { 60, 64 } }, { keyUp, 60, { 60, 64 } },
            { keyUp, 64, { 60, 64 } }, { keyDown, 67, { 67 } }, { keyDown, 69, { 67, 69 } } } },
        { "a key released while another is down stays latched",
          { { latch, 1, {} }, { keyDown, 60, { 60 } }, { keyDown, 64, { 60, 64 } }, { keyUp, 64, { 60, 64 } },
            { keyDown, 67, { 60, 64, 67 } } } },
        { "switching Latch off keeps only the keys still down",
          { { latch, 1, {} }, { keyDown, 60, { 60 } }, { keyDown, 64, { 60, 64 } }, { keyUp, 64, { 60, 64 } },
            { latch, 0, { 60 } } } },
        { "switching Latch off after all keys are up empties the set",
          { { latch, 1, {} }, { keyDown, 60, { 60 } }, { keyUp, 60, { 60 } }, { latch, 0, {} }, { keyDown, 62, { 62 } } } },
        { "switching Latch on keeps the held notes",
          { { keyDown, 64, { 64 } }, { keyDown, 60, { 60, 64 } }, { latch, 1, { 60, 64 } }, { keyUp, 60, { 60, 64 } } } },
    };

    for (const auto& sequence : sequences)
    {
        HeldNotes notes;
        int stepIndex = 0;

        for (const auto& step : sequence.steps)
        {
            if (step.kind == keyDown)
                press (notes, step.value);
            else if (step.kind == keyUp)
                release (notes, step.value);
            else
                notes.setLatch (step.value != 0);

            EXPECT_EQ (notes.getHeld().toVector(), step.heldAfter) << sequence.what << ", step " << stepIndex;
            ++stepIndex;
        }
    }
}

TEST (HeldNotes, ReportsChangesAndBumpsTheRevisionOnlyWhenTheSetChanges)
{
    HeldNotes notes;
    const auto start = notes.getRevision();

    EXPECT_TRUE (press (notes, 60));
    EXPECT_EQ (notes.getRevision(), start + 1);

    EXPECT_FALSE (press (notes, 60));  // already held, only the velocity is refreshed
    EXPECT_FALSE (release (notes, 72)); // a stray note-off
    EXPECT_EQ (notes.getRevision(), start + 1);

    // A note-on with velocity 0 is a note-off.
    auto zeroVelocity = makeBuffer ({ { 3, juce::MidiMessage (0x90, 60, 0) } });
    EXPECT_TRUE (notes.processMidi (zeroVelocity));
    EXPECT_TRUE (notes.getHeld().isEmpty());
    EXPECT_TRUE (zeroVelocity.isEmpty());
    EXPECT_EQ (notes.getRevision(), start + 2);

    EXPECT_FALSE (notes.setLatch (false));
    EXPECT_FALSE (notes.setLatch (true));
    EXPECT_EQ (notes.getRevision(), start + 2);
    EXPECT_TRUE (notes.setLatch (false));
    EXPECT_EQ (notes.getRevision(), start + 3);
}

TEST (HeldNotes, AllChannelsFeedOneSet)
{
    HeldNotes notes;
    auto buffer = makeBuffer ({ { 0, on (60, 100, 1) }, { 1, on (64, 100, 16) }, { 2, off (60, 9) } });
    notes.processMidi (buffer);
    EXPECT_EQ (notes.getHeld().toVector(), (std::vector<int> { 64 }));
}

TEST (HeldNotes, OnlyNotesAreConsumedAndEverythingElseStaysInPlace)
{
    const juce::uint8 sysexData[] = { 0x7D, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B };
    const auto sysex = juce::MidiMessage::createSysExMessage (sysexData, (int) sizeof (sysexData));

    auto buffer = makeBuffer ({
        { 0, on (60) },
        { 0, juce::MidiMessage::controllerEvent (1, 74, 20) },
        { 5, juce::MidiMessage::pitchWheel (2, 9000) },
        { 5, on (64) },
        { 7, juce::MidiMessage::channelPressureChange (1, 33) },
        { 9, off (60) },
        { 9, juce::MidiMessage::programChange (3, 12) },
        { 12, sysex },
        { 30, juce::MidiMessage::controllerEvent (1, 64, 127) },
        { 30, juce::MidiMessage (0x90, 67, 0) },
    });

    const auto expected = contents (makeBuffer ({
        { 0, juce::MidiMessage::controllerEvent (1, 74, 20) },
        { 5, juce::MidiMessage::pitchWheel (2, 9000) },
        { 7, juce::MidiMessage::channelPressureChange (1, 33) },
        { 9, juce::MidiMessage::programChange (3, 12) },
        { 12, sysex },
        { 30, juce::MidiMessage::controllerEvent (1, 64, 127) },
    }));

    HeldNotes notes;
    EXPECT_TRUE (notes.processMidi (buffer));
    EXPECT_EQ (contents (buffer), expected);
    EXPECT_EQ (notes.getHeld().toVector(), (std::vector<int> { 64 }));

    // A block without notes is left exactly as it was.
    auto noNotes = makeBuffer ({ { 4, juce::MidiMessage::pitchWheel (1, 100) } });
    const auto before = contents (noNotes);
    EXPECT_FALSE (notes.processMidi (noNotes));
    EXPECT_EQ (contents (noNotes), before);
}

TEST (HeldNotes, InjectedNotesCountAsInsertedAtSampleZero)
{
    // After the events already at sample 0, before anything later.
    HeldNotes notes;
    SyntheticNotes noteOn;
    noteOn.add (62, 100);
    auto laterOff = makeBuffer ({ { 5, off (62) } });
    notes.processMidi (laterOff, noteOn);
    EXPECT_TRUE (notes.getHeld().isEmpty());

    SyntheticNotes noteOff;
    noteOff.add (62, 0);
    auto sameSampleOn = makeBuffer ({ { 0, on (62) } });
    notes.processMidi (sameSampleOn, noteOff);
    EXPECT_TRUE (notes.getHeld().isEmpty());

    juce::MidiBuffer empty;
    EXPECT_TRUE (notes.processMidi (empty, noteOn));
    EXPECT_EQ (notes.getHeld().toVector(), (std::vector<int> { 62 }));
}

TEST (HeldNotes, AverageVelocity)
{
    HeldNotes notes;
    EXPECT_EQ (notes.averageVelocity(), 100);

    press (notes, 60, 100);
    press (notes, 67, 51);
    EXPECT_EQ (notes.averageVelocity(), 75);

    press (notes, 60, 1);
    EXPECT_EQ (notes.averageVelocity(), 26);
}

TEST (HeldNotes, SnapshotHoldsTheLowest32NotesWithTheirVelocities)
{
    HeldNotes notes;
    EXPECT_EQ (notes.copySnapshot().notes.size(), 0);

    juce::MidiBuffer buffer;

    for (int n = 79; n >= 40; --n) // 40 notes, pressed from the top
        buffer.addEvent (on (n, n - 30), 0);

    notes.processMidi (buffer);
    EXPECT_EQ (notes.getHeld().size(), 40);

    const auto snapshot = notes.copySnapshot();
    ASSERT_EQ (snapshot.notes.size(), 32);
    EXPECT_EQ (snapshot.revision, notes.getRevision());

    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (snapshot.notes[i], 40 + i);
        EXPECT_EQ (snapshot.velocities[(size_t) i], 10 + i);
    }

    const auto before = notes.getRevision();
    notes.clearAll();
    EXPECT_EQ (notes.getRevision(), before + 1);
    EXPECT_TRUE (notes.getHeld().isEmpty());
    EXPECT_TRUE (notes.getPressed().isEmpty());
    EXPECT_EQ (notes.copySnapshot().notes.size(), 0);
}

TEST (HeldNotes, SnapshotReaderNeverSeesATornCopy)
{
    HeldNotes notes;

    // The writer flips between two chords in single blocks, so a reader
    // must only ever see one of them (or the empty start).
    auto toWide = makeBuffer ({});
    auto toNarrow = makeBuffer ({});

    for (int n = 80; n <= 83; ++n)
        toWide.addEvent (off (n), 0);
    for (int n = 40; n < 72; ++n)
        toWide.addEvent (on (n, 11), 0);
    for (int n = 40; n < 72; ++n)
        toNarrow.addEvent (off (n), 0);
    for (int n = 80; n <= 83; ++n)
        toNarrow.addEvent (on (n, 99), 0);

    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 }, reads { 0 };

    std::thread reader ([&]
    {
        int lastRevision = 0;

        while (! stop.load())
        {
            const auto s = notes.copySnapshot();
            bool ok = s.revision >= lastRevision;
            lastRevision = s.revision;

            if (s.notes.size() == 32)
            {
                for (int i = 0; i < 32; ++i)
                    ok = ok && s.notes[i] == 40 + i && s.velocities[(size_t) i] == 11;
            }
            else if (s.notes.size() == 4)
            {
                for (int i = 0; i < 4; ++i)
                    ok = ok && s.notes[i] == 80 + i && s.velocities[(size_t) i] == 99;
            }
            else
            {
                ok = ok && s.notes.isEmpty() && s.revision == 0;
            }

            if (! ok)
                ++torn;

            ++reads;
        }
    });

    const auto deadline = juce::Time::getMillisecondCounter() + 300;
    int blocks = 0;

    while (juce::Time::getMillisecondCounter() < deadline || reads.load() < 100)
    {
        auto block = (blocks++ % 2 == 0) ? toWide : toNarrow;
        notes.processMidi (block);
    }

    stop = true;
    reader.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_GT (reads.load(), 0);
}

TEST (Autoplay, PlaysTheRootUntilAKeyTakesOver)
{
    HeldNotes notes;
    Autoplay autoplay;
    AutoplayInputs in;
    in.autoplayOn = true;
    in.hostPlaying = true;
    in.rootChoice = 3; // "D"

    const auto block = [&] (std::initializer_list<TimedMessage> events)
    {
        auto buffer = makeBuffer (events);
        const auto injected = autoplay.step (notes, in);
        notes.processMidi (buffer, injected);
        return notes.getHeld().toVector();
    };

    EXPECT_EQ (block ({}), (std::vector<int> { 62 }));
    EXPECT_EQ (autoplay.getNote(), 62);
    EXPECT_EQ (notes.getVelocity (62), 100);
    EXPECT_EQ (block ({}), (std::vector<int> { 62 }));

    // A played key takes over from the next block on...
    EXPECT_EQ (block ({ { 10, on (64) } }), (std::vector<int> { 62, 64 }));
    EXPECT_EQ (block ({}), (std::vector<int> { 64 }));
    EXPECT_EQ (autoplay.getNote(), -1);

    // ...and when it is released the root comes back.
    EXPECT_EQ (block ({ { 3, off (64) } }), (std::vector<int> {}));
    EXPECT_EQ (block ({}), (std::vector<int> { 62 }));

    // Follows the root of the pattern's chord span.
    in.patternRootPitchClass = 7;
    EXPECT_EQ (block ({}), (std::vector<int> { 67 }));

    // Re-triggered when the note is lost while still wanted.
    notes.clearAll();
    EXPECT_EQ (block ({}), (std::vector<int> { 67 }));

    in.patternRootPitchClass = -1;
    EXPECT_EQ (block ({}), (std::vector<int> { 62 }));

    // Stops with the transport.
    in.hostPlaying = false;
    EXPECT_EQ (block ({}), (std::vector<int> {}));
    EXPECT_EQ (autoplay.getNote(), -1);
}

TEST (Autoplay, WhenItIsActive)
{
    struct Case { const char* what; bool standalone, standalonePlaying, autoplayOn, hostPlaying; int rootChoice; int expectedNote; };
    const Case cases[] = {
        { "plug-in, Autoplay on, playing", false, false, true, true, 1, 60 },
        { "plug-in, Autoplay on, stopped", false, false, true, false, 1, -1 },
        { "plug-in, Autoplay off", false, true, false, true, 1, -1 },
        { "standalone ignores the parameter", true, true, false, false, 12, 71 },
        { "standalone stopped", true, false, true, true, 12, -1 },
        { "root Off plays C", false, false, true, true, 0, 60 },
    };

    for (const auto& c : cases)
    {
        HeldNotes notes;
        Autoplay autoplay;
        const auto injected = autoplay.step (notes, { c.standalone, c.standalonePlaying, c.autoplayOn, c.hostPlaying, c.rootChoice, -1 });
        EXPECT_EQ (autoplay.getNote(), c.expectedNote) << c.what;
        EXPECT_EQ (injected.count, c.expectedNote >= 0 ? 1 : 0) << c.what;
    }

    EXPECT_EQ (Autoplay::loopStepAt (5.5, 64), 5);
    EXPECT_EQ (Autoplay::loopStepAt (70.0, 64), 6);
    EXPECT_EQ (Autoplay::loopStepAt (-0.5, 64), 63);
    EXPECT_EQ (Autoplay::loopStepAt (1000.0, 0), -1);
}

TEST (NoteSource, LiveChord)
{
    const auto major = scaleFor (ScaleIndex::major, 0);

    struct Case { const char* what; PitchList held; ChordSettings settings; std::vector<int> expected; };
    const Case cases[] = {
        { "Input on: only the lowest note decides", { 60, 67 }, { ChordType::triad, Voicing::close, BassOption::none, 0, true }, { 60, 64, 67 } },
        { "Input on: octave shift", { 60 }, { ChordType::triad, Voicing::close, BassOption::none, 1, true }, { 72, 76, 79 } },
        { "Input on: octave shift is limited", { 120 }, { ChordType::triad, Voicing::close, BassOption::none, 2, true }, { 127 } },
        { "Input off: the held notes, voiced", { 64, 60, 67 }, { ChordType::seventh, Voicing::close, BassOption::addBass, 1, false }, { 60, 64, 67 } },
        { "Input off: Drop 2", { 60, 64, 67 }, { ChordType::triad, Voicing::drop2, BassOption::none, 0, false }, { 52, 60, 67 } },
        { "nothing held", {}, { ChordType::triad, Voicing::close, BassOption::addBass, 0, true }, {} },
    };

    for (const auto& c : cases)
    {
        PitchList previous;
        EXPECT_EQ (buildLiveChord (c.held, c.settings, 0, major, previous).toVector(), c.expected) << c.what;
        EXPECT_EQ (buildRenderChord (c.held, c.settings, 0, major).toVector(), c.expected) << c.what;
    }
}

TEST (NoteSource, OnlyTheLiveChordIsVoiceLed)
{
    const auto major = scaleFor (ScaleIndex::major, 0);
    const ChordSettings autoVoiced { ChordType::triad, Voicing::automatic, BassOption::none, 0, true };

    PitchList previous;
    buildLiveChord ({ 60 }, autoVoiced, 0, major, previous);
    EXPECT_EQ (buildLiveChord ({ 79 }, autoVoiced, 0, major, previous).toVector(), (std::vector<int> { 59, 62, 67 }));

    buildRenderChord ({ 60 }, autoVoiced, 0, major);
    EXPECT_EQ (buildRenderChord ({ 79 }, autoVoiced, 0, major).toVector(), (std::vector<int> { 79, 83, 86 }));
}

TEST (NoteSource, TransposeAndSelfPlayNote)
{
    EXPECT_EQ (globalTransposeSemitones (0), 24);
    EXPECT_EQ (globalTransposeSemitones (2), 0);
    EXPECT_EQ (globalTransposeSemitones (4), -24);
    EXPECT_EQ (globalTransposeSemitones (9), -24);

    EXPECT_EQ (transposeDroppingOutside ({ 40, 103, 104, 120 }, 24).toVector(), (std::vector<int> { 64, 127 }));
    EXPECT_EQ (transposeDroppingOutside ({ 10, 30 }, -24).toVector(), (std::vector<int> { 6 }));

    EXPECT_EQ (selfPlayNote (0), 60);
    EXPECT_EQ (selfPlayNote (1), 60);
    EXPECT_EQ (selfPlayNote (3), 62);
    EXPECT_EQ (selfPlayNote (12), 71);
}
