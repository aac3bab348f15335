/*
 * Adds synth voices to a block, feeds them through an echo and a reverb, and fades the buffer in
 * or out when the synth is switched. render() cuts the block into pieces no longer than the
 * prepared size and takes each through renderVoices(), applySpace() and applyFade(), in that
 * order. The controls handed to the voices carry both the settings and the controller values found
 * in the MIDI. prepare() must run first, as it sizes the delay lines and the send buffer.
 */
#include "synth/AuditionSynth.h"

#include "synth/StandalonePluckSound.h"
#include "synth/StandalonePluckVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double silentLevel = 0.0001;
constexpr float minimumAmount = 0.0001f;
constexpr double fadeSeconds = 0.05;
constexpr double sendHighPassHz = 200.0;

// One piece of MIDI handed to the Synthesiser holds at most this many events;
// more are split into further pieces rather than growing the buffer.
constexpr int maxEventsPerPiece = 256;
// A three-byte message takes 9 bytes in a MidiBuffer with its position and length, so 256 x 16 =
// 4096 bytes hold a full piece.
constexpr size_t bytesPerEventReserved = 16;

// A NaN would pass through jlimit(), so finiteness is checked first. For the cutoff, 30000 becomes
// 18000 but NaN becomes 920.
float finiteWithin (float value, float lo, float hi, float fallback) noexcept
{
    return std::isfinite (value) ? juce::jlimit (lo, hi, value) : fallback;
}

// Wet only: the dry signal is already in the output, and applySpace() adds the reverb at its own
// gain.
juce::Reverb::Parameters reverbParameters()
{
    juce::Reverb::Parameters p;
    p.roomSize = 0.65f;
    p.damping = 0.4f;
    p.wetLevel = 1.0f;
    p.dryLevel = 0.0f;
    p.width = 1.0f;
    p.freezeMode = 0.0f;
    return p;
}
} // namespace

AuditionSynth::AuditionSynth()
{
    // The Synthesiser takes ownership of the voices and of the sound.
    for (int i = 0; i < numVoices; ++i)
        synth.addVoice (new StandalonePluckVoice (controls, 0x706c75636bLL + i));

    synth.addSound (new StandalonePluckSound());
    reverb.setParameters (reverbParameters());
    reverb.setSampleRate (44100.0);
}

void AuditionSynth::prepare (double newSampleRate, int maximumBlockSize)
{
    // An unusable rate leaves the earlier preparation in force.
    if (newSampleRate <= 0.0 || ! std::isfinite (newSampleRate))
        return;

    sampleRate = newSampleRate;
    // At least 1, because render() advances by this amount and would never end with 0.
    maxPieceSize = std::max (maximumBlockSize, 1);

    synth.setCurrentPlaybackSampleRate (sampleRate);
    synth.allNotesOff (0, false);

    reverb.setParameters (reverbParameters());
    reverb.setSampleRate (sampleRate);
    reverb.reset();

    // At 48000 Hz this is 48004 samples, enough for half a beat at 30 bpm (48000 samples);
    // applySpace() caps longer delays.
    const auto lineLength = static_cast<size_t> (std::ceil (sampleRate)) + 4;
    delayLeft.assign (lineLength, 0.0f);
    delayRight.assign (lineLength, 0.0f);
    writeIndex = 0;

    sendBuffer.setSize (2, maxPieceSize, false, true, false);
    pieceMidi.clear();
    pieceMidi.ensureSize (static_cast<size_t> (maxEventsPerPiece) * bytesPerEventReserved);

    // Coefficient of a one-pole high-pass, about 0.974 at 48000 Hz.
    highPassCoefficient = 1.0 / (juce::MathConstants<double>::twoPi * sendHighPassHz / sampleRate + 1.0);
    hpInLeft = hpOutLeft = hpInRight = hpOutRight = 0.0;
    fadeLevel = 0.0;
}

void AuditionSynth::stopAllVoices()
{
    // Channel 0 means all channels, and false cuts the notes without a tail.
    synth.allNotesOff (0, false);
}

void AuditionSynth::resetModulation() noexcept
{
    // Only raises a flag, so the controls themselves are changed in render() and not by the
    // calling thread.
    modulationResetPending.store (true, std::memory_order_release);
}

bool AuditionSynth::isAudible() const noexcept
{
    return fadeLevel > silentLevel;
}

void AuditionSynth::render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& outgoingMidi, const Settings& settings)
{
    const bool on = settings.enabled;

    // A synth switched off still renders until its fade has run out.
    if (sampleRate <= 0.0 || (! on && fadeLevel <= silentLevel) || buffer.getNumChannels() == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    // Reads and clears the flag in one step, so a request is not lost in between. It comes before
    // this block's events, whose controller values therefore still count.
    if (modulationResetPending.exchange (false, std::memory_order_acq_rel))
        controls.cutoffMod = controls.decayMod = controls.characterMod = controls.envAmountMod = 0.5f;

    controls.cutoff = finiteWithin (settings.cutoff, 80.0f, 18000.0f, 920.0f);
    controls.character = finiteWithin (settings.character, 0.0f, 1.0f, 0.3f);
    controls.envAmount = finiteWithin (settings.envAmount, 0.0f, 1.0f, 0.4f);
    controls.ampDecay = finiteWithin (settings.ampDecay, 0.05f, 2.0f, 0.15f);
    controls.sustainMode = settings.arpOn ? 0.0f : 1.0f;

    const auto space = finiteWithin (settings.space, 0.0f, 1.0f, 0.0f);
    const auto bpm = std::isfinite (settings.bpm) && settings.bpm > 0.0 ? settings.bpm : 120.0;
    // Half a beat: 120 bpm at 48000 Hz gives 12000 samples. Tempos below 20 count as 20.
    const auto delaySamples = static_cast<int> (std::round (60.0 / std::max (bpm, 20.0) * 0.5 * sampleRate));

    const auto numSamples = buffer.getNumSamples();

    // With a piece size of 512, a block of 1000 samples becomes pieces of 512 and 488.
    for (int start = 0; start < numSamples; start += maxPieceSize)
    {
        const auto length = std::min (maxPieceSize, numSamples - start);
        renderVoices (buffer, outgoingMidi, start, length, start + length >= numSamples);
        applySpace (buffer, start, length, space * 0.8f, space * 0.4f, delaySamples);
        applyFade (buffer, start, length, on);

        // The fade has ended, so the state is cleared and the rest of the buffer stays as it came
        // in.
        if (! on && fadeLevel <= silentLevel)
        {
            resetWhenSilent();
            break;
        }
    }
}

void AuditionSynth::renderVoices (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                  int start, int length, bool lastPiece)
{
    // The Synthesiser plays every event after the range it renders, so each piece
    // gets a copy holding only its own events; sysex and meta events are left out
    // because the voices ignore them and copying them could allocate.
    const auto end = start + length;
    auto pieceStart = start;
    auto numEvents = 0;
    pieceMidi.clear();

    // The first piece starts at the very first event, so one with a negative position is kept and
    // moved to sample 0.
    for (auto it = start == 0 ? midi.cbegin() : midi.findNextSamplePosition (start); it != midi.cend(); ++it)
    {
        const auto event = *it;

        // The last piece also takes events beyond the block, so a late note-off is not lost: in a
        // block of 512, position 600 becomes 511.
        if (event.samplePosition >= end && ! lastPiece)
            break;

        if (event.numBytes > 3 || event.numBytes < 1)
            continue;

        const auto position = juce::jlimit (start, end - 1, event.samplePosition);

        // Renders up to the new event and starts again there. If the full piece and this event
        // share one sample the length is 0, and the Synthesiser still handles the events.
        if (numEvents == maxEventsPerPiece)
        {
            synth.renderNextBlock (buffer, pieceMidi, pieceStart, position - pieceStart);
            pieceMidi.clear();
            pieceStart = position;
            numEvents = 0;
        }

        // Control changes on any channel are stored while the piece is gathered, before it is
        // rendered, so the last value applies from the piece's start.
        if (event.numBytes == 3 && (event.data[0] & 0xf0) == 0xb0)
            storeModulation (event.data[1], event.data[2]);

        pieceMidi.addEvent (event.data, event.numBytes, position);
        ++numEvents;
    }

    synth.renderNextBlock (buffer, pieceMidi, pieceStart, end - pieceStart);
}

void AuditionSynth::storeModulation (int controller, int value) noexcept
{
    const auto amount = static_cast<float> (value) / 127.0f;

    switch (controller)
    {
        case 70: controls.characterMod = amount; break;
        case 71: controls.envAmountMod = amount; break;
        case 74: controls.cutoffMod = amount; break;
        case 75: controls.decayMod = amount; break;
        default: break;
    }
}

void AuditionSynth::applySpace (juce::AudioBuffer<float>& buffer, int start, int length,
                                float echoAmount, float reverbAmount, int delaySamples)
{
    // A delay of 0 would read the cell about to be overwritten, whose content is a whole line old.
    const bool echoOn = echoAmount > minimumAmount && delaySamples >= 1;
    const bool reverbOn = reverbAmount > minimumAmount;
    const auto numChannels = buffer.getNumChannels();

    if ((! echoOn && ! reverbOn) || numChannels == 0)
        return;

    auto* const outLeft = buffer.getWritePointer (0, start);
    auto* const outRight = numChannels > 1 ? buffer.getWritePointer (1, start) : nullptr;
    auto* const sendLeft = sendBuffer.getWritePointer (0);
    auto* const sendRight = sendBuffer.getWritePointer (1);
    const auto h = highPassCoefficient;

    // A mono buffer feeds the same signal to both sides of the send.
    for (int i = 0; i < length; ++i)
    {
        const auto xl = static_cast<double> (outLeft[i]);
        const auto xr = outRight != nullptr ? static_cast<double> (outRight[i]) : xl;
        // Passes on changes and lets a constant input die away, which keeps low bass out of the
        // echo and reverb.
        hpOutLeft = h * (hpOutLeft + xl - hpInLeft);
        hpInLeft = xl;
        hpOutRight = h * (hpOutRight + xr - hpInRight);
        hpInRight = xr;
        sendLeft[i] = static_cast<float> (hpOutLeft);
        sendRight[i] = static_cast<float> (hpOutRight);
    }

    if (echoOn)
    {
        const auto lineLength = static_cast<int> (delayLeft.size());
        const auto delay = std::min (delaySamples, lineLength - 1);
        // The echo amount is at most 0.8, so the feedback stays at or below 0.48 and repeats die
        // out.
        const auto feedback = 0.6f * echoAmount;
        const auto echoGain = 0.7f * echoAmount;

        for (int i = 0; i < length; ++i)
        {
            // Write index 100 with a delay of 12000 gives -11900, which wraps to 36104 in a line
            // of 48004.
            auto readIndex = writeIndex - delay;

            if (readIndex < 0)
                readIndex += lineLength;

            const auto dl = delayLeft[static_cast<size_t> (readIndex)];
            const auto dr = delayRight[static_cast<size_t> (readIndex)];
            delayLeft[static_cast<size_t> (writeIndex)] = sendLeft[i] + feedback * dl;
            delayRight[static_cast<size_t> (writeIndex)] = sendRight[i] + feedback * dr;

            // Added to the send only after the line has stored it, so the reverb hears the echo
            // without the line taking it in twice.
            outLeft[i] += echoGain * dl;
            sendLeft[i] += echoGain * dl;
            sendRight[i] += echoGain * dr;

            if (outRight != nullptr)
                outRight[i] += echoGain * dr;

            if (++writeIndex == lineLength)
                writeIndex = 0;
        }
    }

    if (reverbOn)
    {
        // Replaces the send with the wet signal, so this has to follow the echo.
        reverb.processStereo (sendLeft, sendRight, length);
        juce::FloatVectorOperations::addWithMultiply (outLeft, sendLeft, reverbAmount, length);

        if (outRight != nullptr)
            juce::FloatVectorOperations::addWithMultiply (outRight, sendRight, reverbAmount, length);
    }
}

void AuditionSynth::applyFade (juce::AudioBuffer<float>& buffer, int start, int length, bool on)
{
    if (on && fadeLevel >= 1.0)
        return;

    // The level moves linearly, one step per sample, so the ramp lasts 50 ms
    // whatever the block size; the gain follows an equal-power curve.
    const auto step = 1.0 / std::max (sampleRate * fadeSeconds, 1.0);
    const auto numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = start; i < start + length; ++i)
    {
        // A switch in mid-fade turns round from the present level without a jump. At 48000 Hz the
        // full way takes 2400 samples.
        fadeLevel = on ? std::min (1.0, fadeLevel + step) : std::max (0.0, fadeLevel - step);
        // Level 0.25 gives a gain of about 0.146 and 0.5 gives 0.5; the curve is flat at both
        // ends.
        const auto gain = static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * fadeLevel));

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] *= gain;
    }
}

// Empties everything that could sound again when the synth is next switched on. Called at silence,
// as cutting the voices and tails earlier would be heard.
void AuditionSynth::resetWhenSilent()
{
    fadeLevel = 0.0;
    synth.allNotesOff (0, false);
    reverb.reset();
    std::fill (delayLeft.begin(), delayLeft.end(), 0.0f);
    std::fill (delayRight.begin(), delayRight.end(), 0.0f);
    writeIndex = 0;
    hpInLeft = hpOutLeft = hpInRight = hpOutRight = 0.0;
}
