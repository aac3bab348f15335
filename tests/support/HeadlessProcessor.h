#pragma once

#include "model/SongModel.h"
#include "model/ParameterIds.h"
#include "model/ParameterTable.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A play head the test moves by hand. Without position information the
// processor falls back to its internal clock. With givesPpq the host's
// musical position goes with it, moved on at the tempo of each block as a
// host's tempo map does.
struct ControlledPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! givesPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setTimeInSamples (timeInSamples);

        if (givesPpq)
            info.setPpqPosition (ppqPosition);

        return info;
    }

    bool givesPosition = true;
    bool playing = false;
    double bpm = 120.0;
    juce::int64 timeInSamples = 0;
    bool givesPpq = false;
    double ppqPosition = 0.0;

    // Moves to a sample position, the musical position with it at the
    // current tempo.
    void moveTo (juce::int64 samples, double sampleRate)
    {
        timeInSamples = samples;
        ppqPosition = (double) samples * bpm / (60.0 * sampleRate);
    }
};

// One short MIDI message of a block, as the tests read it.
struct MidiEvent
{
    int sample = 0;
    int channel = 1;
    int type = 0; // status without the channel: 0x80, 0x90, 0xB0, 0xE0, ...
    int data1 = 0;
    int data2 = 0;

    bool isNoteOn() const noexcept             { return type == 0x90 && data2 > 0; }
    bool isNoteOff() const noexcept            { return type == 0x80 || (type == 0x90 && data2 == 0); }
    bool isController (int number) const noexcept { return type == 0xB0 && data1 == number; }
};

// A message with its time in samples since the fixture started playing.
struct TimedEvent
{
    juce::int64 time = 0;
    MidiEvent event;
};

inline std::vector<MidiEvent> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<MidiEvent> events;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 1)
            continue;

        MidiEvent e;
        e.sample = metadata.samplePosition;
        e.type = metadata.data[0] & 0xF0;
        e.channel = (metadata.data[0] & 0x0F) + 1;
        e.data1 = metadata.numBytes > 1 ? metadata.data[1] : 0;
        e.data2 = metadata.numBytes > 2 ? metadata.data[2] : 0;
        events.push_back (e);
    }

    return events;
}

inline std::vector<MidiEvent> noteOnsOf (const std::vector<MidiEvent>& events)
{
    std::vector<MidiEvent> ons;

    for (const auto& e : events)
        if (e.isNoteOn())
            ons.push_back (e);

    return ons;
}

// Every parameter at its table default (not the start-up preset's value
// some declare to the host), the theme too unless it is kept.
inline void resetToTableDefaults (juce::AudioProcessor& processor, bool keepTheme = false)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (const auto* spec = ParamSpecs::find (ranged->getParameterID().toRawUTF8()))
                if (! keepTheme || spec != &ParamSpecs::theme)
                    ranged->setValueNotifyingHost (ranged->convertTo0to1 (spec->defaultValue));
}

// A processor prepared at 48 kHz (or the given rate) with a play head the
// test controls, reset to a known song: every parameter at its default and
// the live grid, lanes, ties, scenes and markers as a fresh model has them.
// The test's thread is the message thread: render() is a turn of it.
class HeadlessProcessor
{
public:
    static constexpr int maxBlockSize = 8192;

    explicit HeadlessProcessor (double sampleRateToUse = 48000.0, int preparedBlockSize = 512)
        : sampleRate (sampleRateToUse)
    {
        resetSong();
        processor.setPlayHead (&playHead);
        prepare (preparedBlockSize);
        audio.setSize (2, maxBlockSize);
        midi.ensureSize (65536);
        pending.ensureSize (65536);
    }

    ~HeadlessProcessor()
    {
        processor.setPlayHead (nullptr);
    }

    void prepare (int blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Message thread: a parameter set as the editor or the host would.
    void set (const char* id, float plainValue)
    {
        if (auto* parameter = processor.getEditorContext().parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float get (const char* id) const { return song.plainValue (id); }

    // Input for the next block.
    void send (const juce::MidiMessage& message, int sample = 0) { pending.addEvent (message, sample); }
    void press (int note, int velocity = 100, int sample = 0, int channel = 1) { send (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity), sample); }
    void release (int note, int sample = 0, int channel = 1) { send (juce::MidiMessage::noteOff (channel, note), sample); }

    // The two halves of process(), for tests that measure processBlock alone.
    // Queued input lands inside the block, as a host delivers it.
    void beginBlock (int numSamples)
    {
        audio.setSize (2, numSamples, false, false, true);
        midi.clear();

        for (const auto metadata : pending)
            midi.addEvent (metadata.data, metadata.numBytes, juce::jmin (metadata.samplePosition, numSamples - 1));

        pending.clear();
    }

    void endBlock (int numSamples)
    {
        blockStart = elapsed;
        elapsed += numSamples;

        if (playHead.playing)
        {
            playHead.timeInSamples += numSamples;
            playHead.ppqPosition += numSamples * playHead.bpm / (60.0 * sampleRate);
        }
    }

    // One block from the play head's position; the play head moves on while
    // it plays. Returns what the block sent out.
    std::vector<MidiEvent> process (int numSamples)
    {
        beginBlock (numSamples);
        processor.processBlock (audio, midi);
        endBlock (numSamples);
        return eventsOf (midi);
    }

    // A turn of the message thread: renders whatever changed.
    void render() { processor.refreshPreview(); }

    // Blocks of blockSize with a message-thread turn after each, for
    // numSamples in all; the events carry their time since the run began.
    std::vector<TimedEvent> run (juce::int64 numSamples, int blockSize = 512)
    {
        std::vector<TimedEvent> timed;

        for (juce::int64 done = 0; done < numSamples;)
        {
            const auto n = (int) juce::jmin ((juce::int64) blockSize, numSamples - done);

            for (const auto& e : process (n))
                timed.push_back ({ done + e.sample, e });

            render();
            done += n;
        }

        return timed;
    }

    // Every parameter at its table default and a fresh song.
    void resetSong()
    {
        resetToTableDefaults (processor);

        song.setCustomScale (0);
        song.loadScenesAndMarkers ({}, defaultMarkers());
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    SongModel& song = processor.getEditorContext().song;
    ControlledPlayHead playHead;
    const double sampleRate;

    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    juce::MidiBuffer pending;

    juce::int64 elapsed = 0;    // samples processed so far
    juce::int64 blockStart = 0; // start of the last block processed
};
