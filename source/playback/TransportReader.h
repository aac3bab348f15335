#pragma once

#include "playback/TransportState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

// Where the transport is in each block: the host's play head, or the
// standalone app's own clock (its Play button and tempo), or, with neither,
// a clock of its own that counts the samples played. The musical position
// is the host's, in quarter notes, whenever the host gives one; otherwise it
// is derived from the samples at the current tempo. Audio thread.
class TransportReader final
{
public:
    struct Sources
    {
        juce::AudioPlayHead* playHead = nullptr;
        double sampleRate = 44100.0;
        bool standalone = false; // the standalone app's clock is the transport
        bool standalonePlaying = false; // its Play button
        double internalBpm = 120.0; // its tempo, and the tempo without a host
    };

    // prepareToPlay: the internal clock starts again from 0, and the host's
    // musical position is trusted again.
    void reset (double sampleRate) noexcept;

    // Once per block: reads the transport for a block of numSamples.
    const TransportState& read (const Sources& sources, int numSamples) noexcept;

    const TransportState& get() const noexcept { return state; }

private:
    // Some hosts send a musical position that only moves on whole beats:
    // once it stands still while the samples move on, the samples are used.
    bool quarterNotesMove (double quarterNotes, double position, bool playing) noexcept;

    // Hosts round their musical position to ticks of a beat (1/1920 of a
    // quarter is common), which would put notes a few samples off their
    // grid. While the samples follow on, the position is counted on from
    // the last block as long as the host's agrees within such rounding; a
    // tempo change inside the last block is counted from the 16th it came
    // on when that explains the host's position; a wrap of the host's loop
    // (loopStart < loopEnd, quarter notes) is counted on from the loop's
    // start; otherwise, as after a jump, the count starts again from the
    // host's position.
    double followOn (double hostQuarterNotes, double position, double loopStart, double loopEnd) noexcept;

    // Some hosts ramp their tempo while reporting the tempo the ramp starts
    // from. Once the host's position has drifted from that tempo by more
    // than its rounding could explain, the position and the tempo of each
    // block come from the ramp the host's positions allow (below), or, when
    // they allow none, from a quadratic fit to its recent positions. Any
    // jump, stop or new reported tempo starts over.
    struct Reading
    {
        double samples = 0.0;
        double quarterNotes = 0.0;
    };

    struct Fit
    {
        double quarterNotes = 0.0; // at the block's start
        double samplesPerBeat = 0.0; // across the block
        double perSampleChange = 0.0; // of the 16ths per sample, over the block
    };

    std::optional<Fit> followRamp (double position, double hostQuarterNotes, double tempo, double sampleRate,
                                   int numSamples) noexcept;
    bool addReading (const Reading& reading, double sampleRate) noexcept;
    Fit fitReadings (double position, double hostQuarterNotes, double sampleRate, int numSamples) const noexcept;

    // A DAW's ramp commonly changes the tempo linearly in beats from a point
    // on the grid, starting at the tempo it goes on reporting: s seconds
    // after the 16th the ramp starts on, the position is that 16th plus
    // f0 (e^(k s) - 1) / k quarters, f0 the reported tempo in quarters per
    // second. Every position the host rounds to a tick bounds the rate k
    // from both sides, so the bounds close in with every block; a 16th
    // whose bounds cross did not start the ramp. The few 16ths just before
    // the ramp showed are tried.
    struct RampFrom16th
    {
        double start = 0.0; // samples
        double quarterNotes = 0.0;
        double lowestRate = 0.0; // k, per second
        double highestRate = 0.0;
        // Where the steady tempo's line runs before the ramp, from the
        // host's positions before it, and how far that may be out.
        double lineOffset = 0.0; // quarter notes
        double lineSlack = 0.0;
        bool possible = false;
    };

    void startRampCandidates (double sampleRate) noexcept;
    void narrowRampCandidates (const Reading& reading, double sampleRate) noexcept;
    std::optional<Fit> followRampCandidate (double position, double sampleRate, int numSamples) const noexcept;
    double deviationFromLine (const Reading& reading, double sampleRate) const noexcept;

    static constexpr int maxRampCandidates = 3;
    std::array<RampFrom16th, maxRampCandidates> rampCandidates {};
    double rampRounding = 0.0; // quarter notes either way

    // A ring of the latest readings, oldest first; its size a power of two,
    // so that every block finds its place with a mask.
    static constexpr int maxReadings = 64;
    static_assert ((maxReadings & (maxReadings - 1)) == 0);
    std::array<Reading, maxReadings> readings {};
    Reading& readingAt (int index) noexcept { return readings[(size_t) ((oldestReading + index) & (maxReadings - 1))]; }
    const Reading& readingAt (int index) const noexcept { return readings[(size_t) ((oldestReading + index) & (maxReadings - 1))]; }
    int oldestReading = 0;
    int numReadings = 0;
    Reading rampAnchor;
    double rampAnchorTempo = 0.0;
    double rampStart = 0.0; // samples
    bool ramping = false;
    // 480, 960 or 1920 when every position so far lies on such ticks of a
    // quarter; above maxTicksPerQuarter the host's positions are exact.
    static constexpr double maxTicksPerQuarter = 1920.0;
    double ticksPerQuarter = 480.0;

    TransportState state;
    std::optional<double> ownCount; // quarter notes, where this block should start
    double lastBlockStart = 0.0;     // quarter notes
    double lastNumSamples = 0.0;
    double lastSamplesPerBeat = 1.0;
    double internalSampleCounter = 0.0;
    bool wasStandalonePlaying = false;
    double lastQuarterNotes = 0.0;
    double expectedPosition = -1.0;
    int previousNumSamples = 0; // a block without samples moves nothing on
    bool quarterNotesStuck = false;
};
