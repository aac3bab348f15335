#include "processor/TransportReader.h"

#include <cmath>

void TransportReader::reset (double sampleRate) noexcept
{
    state = {};
    state.sampleRate = sampleRate;
    state.samplesPerBeat = sampleRate * 0.5;
    state.samplesPerBar = sampleRate * 2.0;
    internalSampleCounter = 0.0;
    wasStandalonePlaying = false;
    expectedPosition = -1.0;
    previousNumSamples = 0;
    ownCount.reset();
    quarterNotesStuck = false;
}

double TransportReader::followOn (double hostQuarterNotes, double position, double loopStart, double loopEnd) noexcept
{
    // A little over one tick of the finest common host resolution.
    constexpr double tick = 1.0 / 1920.0 + 1.0e-9;

    if (std::equal_to<>() (position, expectedPosition) && ownCount)
    {
        const auto ownError = std::abs (hostQuarterNotes - *ownCount);

        if (ownError <= tick && std::equal_to<>() (state.samplesPerBeat, lastSamplesPerBeat))
            return *ownCount;

        // The tempo changed inside the last block. Hosts place tempo changes
        // on the grid: when one 16th of the last block, taken as the change,
        // explains the host's position (better than the old tempo carried on
        // does, for a change of less than a tick), the count goes on exactly
        // from it.
        const auto lastEnd = lastBlockStart + lastNumSamples / lastSamplesPerBeat;
        const auto change = std::ceil (lastBlockStart * 4.0 - 1.0e-9) * 0.25;

        if (change < lastEnd)
        {
            const auto samplesAfterChange = lastNumSamples - (change - lastBlockStart) * lastSamplesPerBeat;
            const auto fromChange = change + samplesAfterChange / state.samplesPerBeat;

            if (const auto changeError = std::abs (hostQuarterNotes - fromChange);
                changeError <= tick && changeError < ownError)
                return *(ownCount = fromChange);
        }

        if (ownError <= tick)
            return *ownCount;
    }

    // A wrap of the host's loop: the count goes on from the loop's start.
    if (const auto loopLength = loopEnd - loopStart; ownCount && loopLength > 0.0)
        if (const auto wrapped = *ownCount - loopLength; std::abs (hostQuarterNotes - wrapped) <= tick)
            return *(ownCount = wrapped);

    ownCount = hostQuarterNotes;
    return hostQuarterNotes;
}

bool TransportReader::quarterNotesMove (double quarterNotes, double position, bool playing) noexcept
{
    if (playing && std::equal_to<>() (position, expectedPosition) && previousNumSamples > 0 && std::equal_to<>() (quarterNotes, lastQuarterNotes))
        quarterNotesStuck = true;

    lastQuarterNotes = quarterNotes;
    return ! quarterNotesStuck;
}

const TransportState& TransportReader::read (const Sources& sources, int numSamples) noexcept
{
    auto tempo = sources.internalBpm;
    auto position = internalSampleCounter;
    auto playing = true;
    std::optional<double> quarterNotes;
    std::optional<juce::AudioPlayHead::LoopPoints> loop;

    if (sources.standalone)
    {
        playing = sources.standalonePlaying;

        if (playing && ! wasStandalonePlaying)
            internalSampleCounter = 0.0;

        position = internalSampleCounter;
        wasStandalonePlaying = playing;
    }
    else if (sources.playHead != nullptr)
    {
        if (const auto info = sources.playHead->getPosition())
        {
            playing = info->getIsPlaying();

            if (const auto bpm = info->getBpm())
                tempo = *bpm;

            if (const auto samples = info->getTimeInSamples())
                position = (double) *samples;

            if (const auto ppq = info->getPpqPosition(); ppq && std::isfinite (*ppq))
                quarterNotes = *ppq;

            if (const auto points = info->getLoopPoints(); points && info->getIsLooping())
                loop = *points;
        }
    }

    // A tempo no bar can be built from would make every length infinite.
    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        tempo = 120.0;

    if (! std::isfinite (position))
        position = internalSampleCounter;

    state.sampleRate = sources.sampleRate;
    state.tempo = tempo;
    state.position = position;
    state.playing = playing;
    state.samplesPerBeat = sources.sampleRate * 60.0 / tempo;
    state.samplesPerBar = 4.0 * state.samplesPerBeat;
    if (quarterNotes && ! quarterNotesMove (*quarterNotes, position, playing))
        quarterNotes.reset();

    state.samplesFollowOn = playing && std::equal_to<>() (position, expectedPosition);

    const auto looping = loop && std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd) && loop->ppqEnd > loop->ppqStart;

    if (quarterNotes)
        quarterNotes = followOn (*quarterNotes, position, looping ? loop->ppqStart : 0.0, looping ? loop->ppqEnd : 0.0);

    if (playing && quarterNotes)
    {
        lastBlockStart = *ownCount;
        lastNumSamples = numSamples;
        lastSamplesPerBeat = state.samplesPerBeat;
        *ownCount += numSamples / state.samplesPerBeat;
    }
    else
    {
        ownCount.reset();
    }

    expectedPosition = playing ? position + numSamples : -1.0;
    state.musical = quarterNotes.has_value();
    state.looping = state.musical && looping;
    state.loopStart = state.looping ? loop->ppqStart * 4.0 : 0.0;
    state.loopEnd = state.looping ? loop->ppqEnd * 4.0 : 0.0;
    state.step = quarterNotes ? *quarterNotes * 4.0 : position / state.samplesPer16th();

    internalSampleCounter += numSamples;
    previousNumSamples = numSamples;
    return state;
}
