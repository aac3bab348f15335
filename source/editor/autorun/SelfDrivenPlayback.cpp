/*
 * Turns autoplay on and starts the transport at the first keepGoing call, then watches whether an
 * audio device moves the playhead. If none does, beginSelfDriving prepares the processor, and
 * further calls play whatever blocks real time has made due. The destructor puts autoplay back and
 * undoes the transport change. Nothing here runs on a timer, so playback advances only while
 * keepGoing is called.
 */
#include "editor/autorun/SelfDrivenPlayback.h"

#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

namespace
{
constexpr double deviceGraceMs = 300.0;
} // namespace

juce::Optional<juce::AudioPlayHead::PositionInfo> SelfDrivenPlayback::PlayHead::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (bpm);
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds ((double) timeInSamples / sampleRate);
    // Quarter notes since the start: 24000 samples at 48000 Hz are 0.5 s, which at 120 bpm gives
    // 1.0.
    info.setPpqPosition ((double) timeInSamples / sampleRate * bpm / 60.0);
    return info;
}

SelfDrivenPlayback::SelfDrivenPlayback (PondwalkerAudioProcessor& p, bool mayRun)
    : processor (p), deviceMayRun (mayRun)
{
}

SelfDrivenPlayback::~SelfDrivenPlayback()
{
    // Before the first keepGoing the saved values are mere defaults, so there is nothing to put
    // back.
    if (! started)
        return;

    processor.getEditorContext().song.setPlainValue (ParamIds::autoplay, autoplayBefore);

    // The play head is a member of this object, so the processor must drop its pointer here.
    if (deviceMayRun)
        processor.setStandalonePlaying (playingBefore);
    else
        processor.setPlayHead (nullptr);
}

void SelfDrivenPlayback::keepGoing()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (! started)
    {
        started = true;
        startedAtMs = now;
        autoplayBefore = processor.getEditorContext().song.plainValue (ParamIds::autoplay);
        playingBefore = processor.isStandalonePlaying();
        // The root plays by itself while the transport runs, also when a
        // running audio device leaves no way to hold keys.
        processor.getEditorContext().song.setPlainValue (ParamIds::autoplay, 1.0f);

        if (deviceMayRun)
            processor.setStandalonePlaying (true);
        else
            beginSelfDriving();
    }

    if (! selfDriven && now - startedAtMs > deviceGraceMs && processor.getEditorContext().playback.getPlayheadStep() < 0)
        beginSelfDriving();

    if (selfDriven)
        playDueBlocks();
}

void SelfDrivenPlayback::beginSelfDriving()
{
    selfDriven = true;

    if (! deviceMayRun)
        processor.setPlayHead (&playHead);

    {
        // A device that starts late plays under this lock too.
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    playedUntilMs = juce::Time::getMillisecondCounterHiRes();
}

void SelfDrivenPlayback::playDueBlocks()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto blockMs = 1000.0 * blockSize / sampleRate;

    // A long stall is not caught up: the picture only needs the present.
    if (now - playedUntilMs > 200.0)
        playedUntilMs = now - blockMs;

    // A block lasts 10 ms: 35 ms of backlog plays three and leaves 5 ms for the next call.
    while (playedUntilMs + blockMs <= now)
    {
        midi.clear();

        // The note-ons go into the first block alone and no note-offs follow, so the chord stays
        // held.
        if (! chordSent)
        {
            for (const auto note : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

            chordSent = true;
        }

        audio.clear();

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (audio, midi);
        }

        // Advanced after the block, so getPosition gives the block's first sample during
        // processing.
        playHead.timeInSamples += blockSize;
        playedUntilMs += blockMs;
    }
}
