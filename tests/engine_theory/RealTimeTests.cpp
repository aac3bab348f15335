#include "AllocationCounter.h"

#include "engine/ArpOrder.h"
#include "engine/HeldNotes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A host-style block: notes, controllers, pitch bend and a long sysex.
void fillBlock (juce::MidiBuffer& buffer, int firstNote)
{
    static const juce::uint8 sysexData[40] {};

    buffer.clear();

    for (int i = 0; i < 40; ++i)
    {
        buffer.addEvent (juce::MidiMessage::noteOn (1 + i % 16, firstNote + i, (juce::uint8) (20 + i)), i);
        buffer.addEvent (juce::MidiMessage::controllerEvent (1, i, 64), i);
        buffer.addEvent (juce::MidiMessage::pitchWheel (1, 100 * i), i);
    }

    buffer.addEvent (juce::MidiMessage::createSysExMessage (sysexData, (int) sizeof (sysexData)), 50);

    for (int i = 0; i < 40; i += 2)
        buffer.addEvent (juce::MidiMessage::noteOff (1, firstNote + i), 60 + i);
}
} // namespace

TEST (RealTime, TheCounterSeesAllocations)
{
    {
        AllocationCounter::Scope scope;
        auto p = std::make_unique<int> (3);
        EXPECT_EQ (scope.count(), 1);
    }

    // On Windows and in sanitizer builds only operator new is counted, so
    // there the real-time checks do not see JUCE's malloc-backed containers.
    if (AllocationCounter::countsMallocToo())
    {
        AllocationCounter::Scope scope;
        juce::MidiBuffer grown;
        grown.addEvent (juce::MidiMessage::controllerEvent (1, 1, 1), 0);
        EXPECT_GE (scope.count(), 1);
    }
}

TEST (RealTime, BlockWorkDoesNotAllocate)
{
    HeldNotes notes;
    Autoplay autoplay;
    const auto scale = scaleFor (ScaleIndex::minor, 0);
    PitchList previousChord;

    AutoplayInputs inputs;
    inputs.autoplayOn = true;
    inputs.hostPlaying = true;

    // The host's buffers are filled outside the measured part.
    constexpr int numBlocks = 8;
    std::array<juce::MidiBuffer, numBlocks> blocks;

    for (int b = 0; b < numBlocks; ++b)
        fillBlock (blocks[(size_t) b], 30 + 5 * b);

    juce::Random random (arpRandomSeed);
    ArpCursor cursor;
    int sink = 0;

    AllocationCounter::Scope scope;

    for (int b = 0; b < numBlocks; ++b)
    {
        notes.setLatch (b % 3 == 1);
        inputs.rootChoice = b;
        inputs.hostPlaying = (b % 4) != 3;

        const auto injected = autoplay.step (notes, inputs);
        notes.processMidi (blocks[(size_t) b], injected);
        sink += notes.averageVelocity();

        for (int voicing = 0; voicing < Voicing::numChoices; ++voicing)
        {
            const ChordSettings settings { ChordType::eleventh, voicing, BassOption::twoBass, 1, (b % 2) == 0 };
            const auto chord = buildLiveChord (notes.getHeld(), settings, b % 12, scale, previousChord);
            sink += transposeDroppingOutside (chord, 24).size();

            for (int mode = 0; mode < ArpMode::numChoices; ++mode)
                sink += nextArpNote (cursor, chord, mode, 1 + mode % 6, random);
        }
    }

    notes.clearAll();
    sink += notes.copySnapshot().notes.size();

    const auto allocations = scope.count();
    EXPECT_EQ (allocations, 0);
    EXPECT_NE (sink, 0);

    // Only the notes were taken out of the host's buffers.
    for (const auto& block : blocks)
        EXPECT_EQ (block.getNumEvents(), 81);
}
