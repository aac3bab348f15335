#include "AllocationCounter.h"
#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

using namespace ParamIds;

// processBlock must not touch the heap at any block size, whatever happens
// in the block: new chords rendered inside it, notes starting and ending,
// transport jumps, loop wraps, panic, channel changes, the audition synth. The message thread's renders
// run between blocks and are not counted.
TEST (RealtimeAllocation, ProcessBlockNeverAllocates)
{
    HeadlessProcessor host (48000.0, HeadlessProcessor::maxBlockSize);
    host.set (synthEnabled, 1.0f);
    host.set (arpRate, 0.0f);
    host.set (arpCcLaneNumber, 74.0f);
    host.processor.getEditorContext().song.editLive ([&] (LiveLayer& live) { live.lanes[0].fill (90); });
    host.processor.getEditorContext().song.markPreviewDirty();
    host.playHead.playing = true;

    juce::Random r (7);
    long allocations = 0;
    int notesSent = 0;

    for (int block = 0; block < 4000; ++block)
    {
        switch (r.nextInt (60))
        {
            // Key presses and releases anywhere in the block: each new chord
            // is rendered inside its block.
            case 0: case 1: case 12: case 13: case 14: case 15: case 16:
                host.press (48 + r.nextInt (36), 1 + r.nextInt (127), r.nextInt (8192));
                break;
            case 2: case 17: case 18: case 19: case 20: host.release (48 + r.nextInt (36), r.nextInt (8192)); break;
            case 3: host.playHead.timeInSamples = r.nextInt (2000000); break;
            case 4: host.playHead.playing = r.nextInt (4) != 0; break;
            case 11: host.processor.getEditorContext().requests.panic = true; break;
            case 5: host.set (midiChannel, (float) r.nextInt (17)); break;
            case 6: host.set (arpRate, (float) r.nextInt (15)); break;
            case 7: host.set (arpEnabled, r.nextBool() ? 1.0f : 0.0f); break;
            case 8: host.set (arpTies, r.nextBool() ? 1.0f : 0.0f); break;
            case 9: host.set (latch, r.nextBool() ? 1.0f : 0.0f); break;
            case 10: host.send (juce::MidiMessage::controllerEvent (1, 1, r.nextInt (128)), r.nextInt (32)); break;
            default: break;
        }

        const auto n = r.nextInt (8) == 0 ? 1 + r.nextInt (HeadlessProcessor::maxBlockSize) : 1 + r.nextInt (1024);
        host.beginBlock (n);

        {
            const AllocationCounter::Scope scope;
            host.processor.processBlock (host.audio, host.midi);
            allocations += scope.count();
        }

        notesSent += (int) noteOnsOf (eventsOf (host.midi)).size();
        host.endBlock (n);

        if (r.nextInt (3) != 0)
            host.render();
    }

    EXPECT_GT (notesSent, 200) << "the blocks must actually have played";
    EXPECT_EQ (allocations, 0);
}
