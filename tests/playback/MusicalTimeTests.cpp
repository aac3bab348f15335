#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace ParamIds;

namespace
{
constexpr double sampleRate = 48000.0;

// A host with a tempo map: each block plays at its own tempo and the
// musical position moves on by it. Records where every block stood, so that
// any sample time can be read back as a musical position.
class TempoMapHost
{
public:
    TempoMapHost()
    {
        host.set (arpArrangerEnabled, 0.0f);
        host.playHead.givesPpq = true;

        for (auto note : { 60, 64, 67 })
            host.press (note);

        host.process (512);
        host.render();
        host.playHead.playing = true;
    }

    void block (int numSamples, double bpm)
    {
        const auto exact = host.playHead.ppqPosition;
        blocks.push_back ({ time, exact, bpm });
        play (numSamples, bpm, exact + numSamples * bpm / (60.0 * sampleRate));
    }

    // A block the host began at one tempo that changes to another at a
    // musical position inside it; the plug-in hears only the first.
    void blockChangingTempo (int numSamples, double bpm, double changeAt, double newBpm)
    {
        const auto exact = host.playHead.ppqPosition;
        const auto samplesBefore = (changeAt - exact) * 60.0 * sampleRate / bpm;
        blocks.push_back ({ time, exact, bpm });
        blocks.push_back ({ time + (juce::int64) std::llround (samplesBefore), changeAt, newBpm });
        play (numSamples, bpm, changeAt + (numSamples - samplesBefore) * newBpm / (60.0 * sampleRate));
    }

    // Hosts that count in ticks report the position rounded to them.
    bool roundsToTicks = false;

    // The host jumps (a loop, a locate): the next block starts there. Its
    // project position in samples jumps with it, at the tempo of the bar
    // it lands in, as hosts report both from one project position.
    void jumpTo (double ppq)
    {
        host.playHead.ppqPosition = ppq;
        host.playHead.timeInSamples = (juce::int64) std::llround (ppq * 60.0 * sampleRate / host.playHead.bpm);
    }

    // In 16ths, from the block the sample lies in.
    double stepAt (juce::int64 sample) const
    {
        auto it = std::upper_bound (blocks.begin(), blocks.end(), sample,
                                    [] (juce::int64 s, const Block& b) { return s < b.start; });
        const auto& b = *std::prev (it);
        return 4.0 * (b.ppq + (double) (sample - b.start) * b.bpm / (60.0 * sampleRate));
    }

    double samplesPer16thAt (juce::int64 sample) const
    {
        auto it = std::upper_bound (blocks.begin(), blocks.end(), sample,
                                    [] (juce::int64 s, const Block& b) { return s < b.start; });
        return sampleRate * 15.0 / std::prev (it)->bpm;
    }

    // Every note starts on the host's 16th grid (within a sample), lasts at
    // most its gate of half a 16th, and no pitch starts again while it sounds.
    ::testing::AssertionResult notesFollowTheGrid (int& notesChecked) const
    {
        std::map<int, juce::int64> sounding;

        for (const auto& t : events)
        {
            const auto pitch = t.event.data1;

            if (t.event.isNoteOn())
            {
                const auto step = stepAt (t.time);
                const auto off = std::abs (step - std::round (step)) * samplesPer16thAt (t.time);

                if (off > 1.0)
                    return ::testing::AssertionFailure() << "note " << pitch << " at " << t.time << " is " << off
                                                         << " samples off the grid (step " << step << ")";

                if (sounding.count (pitch) != 0)
                    return ::testing::AssertionFailure() << "note " << pitch << " attacked again at " << t.time;

                sounding[pitch] = t.time;
                ++notesChecked;
            }
            else if (t.event.isNoteOff() && sounding.count (pitch) != 0)
            {
                const auto length = stepAt (t.time) - stepAt (sounding[pitch]);

                if (length > 0.5 + 1.0 / samplesPer16thAt (t.time))
                    return ::testing::AssertionFailure() << "note " << pitch << " from " << sounding[pitch]
                                                         << " lasts " << length << " 16ths";

                sounding.erase (pitch);
            }
        }

        return ::testing::AssertionSuccess();
    }

    HeadlessProcessor host;

private:
    struct Block
    {
        juce::int64 start;
        double ppq;
        double bpm;
    };

    void play (int numSamples, double bpm, double nextPpq)
    {
        host.playHead.bpm = bpm;

        if (roundsToTicks)
            host.playHead.ppqPosition = std::round (host.playHead.ppqPosition * 1920.0) / 1920.0;

        for (const auto& e : host.process (numSamples))
            events.push_back ({ time + e.sample, e });

        host.playHead.ppqPosition = nextPpq;
        host.render();
        time += numSamples;
    }

    std::vector<Block> blocks;
    std::vector<TimedEvent> events;
    juce::int64 time = 0;
};

struct TempoCase
{
    const char* name;
    std::function<void (TempoMapHost&)> play;
};
} // namespace

TEST (MusicalTime, NotesStayOnTheHostsGridThroughTempoChanges)
{
    const TempoCase cases[] = {
        { "steps down and up mid-note",
          [] (TempoMapHost& h) {
              // Each change comes 100 samples into a sounding note.
              for (const auto bpm : { 120.0, 100.0, 60.0, 133.0, 120.0 })
                  for (int i = 0; i < 60; ++i)
                      h.block (i == 0 ? 100 : 480, bpm);
          } },
        { "a ramp that changes every block",
          [] (TempoMapHost& h) {
              for (int i = 0; i < 600; ++i)
                  h.block (256 + (i * 37) % 300, 90.0 + 50.0 * std::sin (i * 0.05));
          } },
        { "a host loop that ends mid-bar",
          [] (TempoMapHost& h) {
              // Loop from beat 1 to beat 3.75, the block split at its end.
              constexpr double loopStart = 1.0, loopEnd = 3.75;
              h.jumpTo (loopStart);

              for (int i = 0; i < 900; ++i)
              {
                  const auto left = (loopEnd - h.host.playHead.ppqPosition) * 60.0 * sampleRate / 110.0;
                  const auto n = (int) juce::jmin (512.0, std::round (left));

                  if (n < 1)
                  {
                      h.jumpTo (loopStart);
                      continue;
                  }

                  h.block (n, 110.0);
              }
          } },
        { "a host that rounds to ticks, changing tempo inside a block",
          [] (TempoMapHost& h) {
              h.roundsToTicks = true;

              // The change comes on the 16th at beat 7, inside a block.
              constexpr double change = 7.0;
              const auto beatsPerBlock = 1024 * 120.0 / (60.0 * sampleRate);

              while (h.host.playHead.ppqPosition + beatsPerBlock <= change)
                  h.block (1024, 120.0);

              h.blockChangingTempo (1024, 120.0, change, 60.0);

              for (int i = 0; i < 120; ++i)
                  h.block (1024, 60.0);
          } },
        { "empty blocks between tempo changes",
          [] (TempoMapHost& h) {
              // Hosts send blocks without samples (a parameter flush); the
              // next block starts where it stood, at the same position.
              for (const auto bpm : { 120.0, 95.0, 140.0 })
                  for (int i = 0; i < 80; ++i)
                  {
                      h.block (512, bpm);

                      if (i % 20 == 0)
                          h.block (0, bpm);
                  }
          } },
        { "a jump after a tempo change",
          [] (TempoMapHost& h) {
              for (int i = 0; i < 100; ++i)
                  h.block (512, 120.0);

              for (int i = 0; i < 50; ++i)
                  h.block (512, 87.0);

              h.jumpTo (37.3);

              for (int i = 0; i < 200; ++i)
                  h.block (512, 87.0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempoMapHost h;
        c.play (h);

        int notes = 0;
        EXPECT_TRUE (h.notesFollowTheGrid (notes));
        EXPECT_GT (notes, 15);
    }
}

// A key let go inside a block: a step that starts before the release plays
// (to its gate, or with ties to the release); none starts after it.
TEST (MusicalTime, KeyReleaseInsideABlockActsAtItsSample)
{
    // 1024-sample blocks at 120 bpm: the step at 30000 lies 304 samples
    // into the block from 29696.
    constexpr int blockSize = 1024;
    constexpr juce::int64 blockStart = 29696;
    constexpr juce::int64 stepStart = 30000;

    struct Case
    {
        const char* name;
        int releaseOffset;
        bool ties;
        juce::int64 expectedOff; // -1: the step does not play
    };

    const Case cases[] = {
        { "released after the step started", 304 + 639, false, stepStart + 3000 },
        { "tied, released after the step started", 304 + 639, true, blockStart + 304 + 639 },
        { "released before the step", 100, false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HeadlessProcessor host;
        host.set (arpArrangerEnabled, 0.0f);
        host.set (arpTies, c.ties ? 1.0f : 0.0f);
        host.press (60);
        host.process (512);
        host.render();
        host.playHead.moveTo (0, sampleRate);
        host.playHead.playing = true;
        host.run (blockStart, blockSize);

        host.release (60, c.releaseOffset);
        std::vector<TimedEvent> events;

        for (const auto& t : host.run (8 * blockSize, blockSize))
            events.push_back ({ blockStart + t.time, t.event });

        juce::int64 on = -1, off = -1;

        for (const auto& t : events)
        {
            if (t.event.isNoteOn() && on < 0)
                on = t.time;
            else if (t.event.isNoteOff() && on >= 0 && off < 0)
                off = t.time;
        }

        if (c.expectedOff < 0)
        {
            EXPECT_EQ (on, -1);
            continue;
        }

        EXPECT_EQ (on, stepStart);
        EXPECT_EQ (off, c.expectedOff);
    }
}

namespace
{
// C E G pressed inside a block while the transport plays; the message
// thread gets its turn after every block, as in a host.
struct FirstNoteCase
{
    const char* name;
    std::function<void (HeadlessProcessor&)> setUp;
    bool free;
    juce::int64 length; // of the first note, in samples
};

// The first note-on after the press and how long it sounds.
std::pair<juce::int64, juce::int64> firstNote (const std::vector<TimedEvent>& events)
{
    juce::int64 on = -1;
    int pitch = -1;

    for (const auto& t : events)
    {
        if (on < 0 && t.event.isNoteOn())
        {
            on = t.time;
            pitch = t.event.data1;
        }
        else if (on >= 0 && t.event.isNoteOff() && t.event.data1 == pitch)
        {
            return { on, t.time - on };
        }
    }

    return { on, -1 };
}
} // namespace

TEST (MusicalTime, FirstNoteOfAChordStartsAtItsOwnSampleWithItsFullLength)
{
    const FirstNoteCase cases[] = {
        { "synced", [] (HeadlessProcessor& h) { h.set (arpArrangerEnabled, 0.0f); }, false, 3000 },
        { "synced with the arranger", [] (HeadlessProcessor&) {}, false, 3000 },
        // Swing 0.6 moves the end of an even step's half gate to 0.65 of it.
        { "synced with swing", [] (HeadlessProcessor& h) { h.set (arpArrangerEnabled, 0.0f); h.set (arpSwing, 0.6f); }, false, 3900 },
        // 8 Hz: steps of 6000 samples, the clock starting with the keys.
        { "free", [] (HeadlessProcessor& h) { h.set (arpArrangerEnabled, 0.0f); h.set (arpRate, 14.0f); h.set (arpFreeHz, 8.0f); }, true, 3000 },
    };

    // Step 10 starts at 60000; the keys go down halfway between the start
    // of its block and the step, so both fall in one block.
    constexpr juce::int64 step = 60000;

    for (const auto blockSize : { 64, 512, 1024, 2048 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + ", blocks of " + std::to_string (blockSize));
            HeadlessProcessor host (sampleRate, blockSize);
            c.setUp (host);
            host.render();
            host.playHead.playing = true;

            const auto blockStart = step - step % blockSize;
            const auto pressOffset = (int) (step % blockSize) / 2;
            host.run (blockStart, blockSize);

            for (auto note : { 60, 64, 67 })
                host.press (note, 100, pressOffset);

            const auto [on, length] = firstNote (host.run (16 * 6000, blockSize));

            EXPECT_EQ (on, c.free ? pressOffset : step - blockStart);
            EXPECT_EQ (length, c.length);
        }
    }
}

// A host whose musical position only moves on whole beats (its samples move
// on every block) is followed by its samples.
TEST (MusicalTime, MusicalPositionThatStandsStillFallsBackToSamples)
{
    HeadlessProcessor host;
    host.set (arpArrangerEnabled, 0.0f);
    host.press (60);
    host.process (512);
    host.render();
    host.playHead.givesPpq = true;
    host.playHead.playing = true;

    std::vector<TimedEvent> events;

    for (juce::int64 done = 0; done < 48000; done += 500)
    {
        host.playHead.ppqPosition = std::floor ((double) done / 24000.0);

        for (const auto& e : host.process (500))
            events.push_back ({ done + e.sample, e });

        host.render();
    }

    int ons = 0;

    for (const auto& t : events)
    {
        if (t.event.isNoteOn())
        {
            EXPECT_EQ (t.time % 6000, 0) << "note at " << t.time;
            ++ons;
        }
    }

    EXPECT_EQ (ons, 8);
}
