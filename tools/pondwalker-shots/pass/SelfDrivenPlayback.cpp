#include "pass/SelfDrivenPlayback.h"

#include "model/ParameterIds.h"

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

SelfDrivenPlayback::SelfDrivenPlayback (juce::AudioProcessor& p, EditorContext& c)
    : processor (p), context (c)
{
}

SelfDrivenPlayback::~SelfDrivenPlayback()
{
    if (! started)
        return;

    setAutoplay (autoplayBefore);
    processor.setPlayHead (nullptr);
}

void SelfDrivenPlayback::keepGoing()
{
    if (! started)
        begin();

    playDueBlocks();
}

void SelfDrivenPlayback::setAutoplay (float plainValue)
{
    if (auto* parameter = context.parameters.getParameter (ParamIds::autoplay))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void SelfDrivenPlayback::begin()
{
    started = true;
    autoplayBefore = context.song.plainValue (ParamIds::autoplay);
    // The root plays by itself while the transport runs.
    setAutoplay (1.0f);

    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    playedUntilMs = juce::Time::getMillisecondCounterHiRes();
}

void SelfDrivenPlayback::playDueBlocks()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto blockMs = 1000.0 * blockSize / sampleRate;

    // A long stall is not caught up: the picture only needs the present.
    if (now - playedUntilMs > 200.0)
        playedUntilMs = now - blockMs;

    while (playedUntilMs + blockMs <= now)
    {
        midi.clear();

        if (! chordSent)
        {
            for (const auto note : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

            chordSent = true;
        }

        audio.clear();
        processor.processBlock (audio, midi);
        playHead.timeInSamples += blockSize;
        playedUntilMs += blockMs;
    }
}
