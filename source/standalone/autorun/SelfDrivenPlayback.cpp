/*
 * Stands in for the audio device when the playhead does not move. The first keepGoing() saves the
 * autoplay and transport state and starts playback; later calls check the playhead and, once
 * self-driven, render the blocks that have come due by the clock. The destructor puts the saved
 * state back.
 */
#include "standalone/autorun/SelfDrivenPlayback.h"

#include "model/ParameterIds.h"

namespace
{
constexpr double deviceGraceMs = 300.0;
} // namespace

// After 48000 samples at 120 bpm this reports 1 second and 2 quarter notes.
juce::Optional<juce::AudioPlayHead::PositionInfo> SelfDrivenPlayback::PlayHead::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (bpm);
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds ((double) timeInSamples / sampleRate);
    info.setPpqPosition ((double) timeInSamples / sampleRate * bpm / 60.0);
    return info;
}

SelfDrivenPlayback::SelfDrivenPlayback (juce::AudioProcessor& p, EditorContext& c, bool mayRun)
    : processor (p), context (c), deviceMayRun (mayRun)
{
}

SelfDrivenPlayback::~SelfDrivenPlayback()
{
    // Without a first keepGoing() nothing was saved, so there is nothing to restore.
    if (! started)
        return;

    setAutoplay (autoplayBefore);

    if (deviceMayRun && context.standalone != nullptr)
        context.standalone->setPlaying (playingBefore);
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
        autoplayBefore = context.song.plainValue (ParamIds::autoplay);
        playingBefore = context.standalone != nullptr && context.standalone->isPlaying();
        // The root plays by itself while the transport runs, also when a
        // running audio device leaves no way to hold keys.
        setAutoplay (1.0f);

        if (deviceMayRun && context.standalone != nullptr)
            context.standalone->setPlaying (true);
        else
            beginSelfDriving();
    }

    // A negative step after the grace period means no device is moving the playhead.
    if (! selfDriven && now - startedAtMs > deviceGraceMs && context.playback.getPlayheadStep() < 0)
        beginSelfDriving();

    if (selfDriven)
        playDueBlocks();
}

void SelfDrivenPlayback::setAutoplay (float plainValue)
{
    if (auto* parameter = context.parameters.getParameter (ParamIds::autoplay))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void SelfDrivenPlayback::beginSelfDriving()
{
    selfDriven = true;

    // The processor now points at a member of this object, so the destructor has to clear it.
    if (! deviceMayRun)
        processor.setPlayHead (&playHead);

    {
        // A device that starts late plays under this lock too.
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Taken after preparing, so the time that took is not owed as blocks.
    playedUntilMs = juce::Time::getMillisecondCounterHiRes();
}

void SelfDrivenPlayback::playDueBlocks()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // 480 samples at 48000 Hz are 10 ms.
    const auto blockMs = 1000.0 * blockSize / sampleRate;

    // A long stall is not caught up: the picture only needs the present.
    if (now - playedUntilMs > 200.0)
        playedUntilMs = now - blockMs;

    // When 25 ms are owed, two blocks play and 5 ms carry over, so rounding does not add up to
    // drift.
    while (playedUntilMs + blockMs <= now)
    {
        midi.clear();

        // The notes go out once and no note-off follows, which keeps the chord held.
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

        playHead.timeInSamples += blockSize;
        playedUntilMs += blockMs;
    }
}
