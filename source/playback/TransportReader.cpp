#include "playback/TransportReader.h"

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
    numReadings = 0;
    ramping = false;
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

std::optional<TransportReader::Fit> TransportReader::followRamp (double position, double hostQuarterNotes, double tempo,
                                                                 double sampleRate, int numSamples) noexcept
{
    if (numReadings == 0 || ! std::equal_to<>() (tempo, rampAnchorTempo))
    {
        numReadings = 0;
        ramping = false;
        ticksPerQuarter = 480.0;
        rampAnchor = { position, hostQuarterNotes };
        rampAnchorTempo = tempo;
        rampStart = position;
    }

    // The coarsest tick of the common host resolutions every position so far
    // lies on, within what a position sent in single precision keeps of it.
    auto onTick = [hostQuarterNotes] (double perQuarter) {
        const auto ticks = hostQuarterNotes * perQuarter;
        return std::abs (ticks - std::round (ticks)) < 0.01;
    };

    while (ticksPerQuarter <= maxTicksPerQuarter && ! onTick (ticksPerQuarter))
        ticksPerQuarter *= 2.0;

    const auto hostRounds = ticksPerQuarter <= maxTicksPerQuarter;
    const auto added = addReading ({ position, hostQuarterNotes }, sampleRate);
    const auto wasRamping = ramping;

    if (! ramping)
    {
        // Two roundings to a tick, one at either end, or a trace of one.
        const auto explained = hostRounds ? 1.5 / ticksPerQuarter : 1.0e-5;
        const auto atReportedTempo = rampAnchor.quarterNotes + (position - rampAnchor.samples) * tempo / (60.0 * sampleRate);
        ramping = numReadings >= 4 && std::abs (hostQuarterNotes - atReportedTempo) > explained;

        // The ramp began after the last position the reported tempo explains
        // by less than a tick; the fit starts there.
        if (std::abs (hostQuarterNotes - atReportedTempo) <= (hostRounds ? 1.0 / ticksPerQuarter : 1.0e-5))
            rampStart = position;
    }

    if (! ramping)
        return std::nullopt;

    // Half a tick, and what single precision loses of it.
    rampRounding = hostRounds ? 0.51 / ticksPerQuarter : 1.0e-6;

    if (! wasRamping)
        startRampCandidates (sampleRate);
    else if (added)
        narrowRampCandidates ({ position, hostQuarterNotes }, sampleRate);

    if (const auto fromCandidate = followRampCandidate (position, sampleRate, numSamples))
        return fromCandidate;

    return fitReadings (position, hostQuarterNotes, sampleRate, numSamples);
}

namespace
{
// Quarter notes a ramp of rate k from f0 quarters per second has gained on
// f0 after s seconds: f0 ((e^(k s) - 1) / k - s).
double rampGain (double f0, double k, double s) noexcept
{
    const auto ks = k * s;

    if (std::abs (ks) < 1.0e-6)
        return f0 * k * s * s * 0.5 * (1.0 + ks / 3.0);

    return f0 * (std::expm1 (ks) - ks) / k;
}

constexpr double fastestRampRate = 4.0; // per second: the tempo e^4 times over in a second
} // namespace

double TransportReader::deviationFromLine (const Reading& reading, double sampleRate) const noexcept
{
    return reading.quarterNotes - (rampAnchor.quarterNotes + (reading.samples - rampAnchor.samples) * rampAnchorTempo / (60.0 * sampleRate));
}

void TransportReader::startRampCandidates (double sampleRate) noexcept
{
    const auto samplesPerQuarter = 60.0 * sampleRate / rampAnchorTempo;
    const auto last16th = std::floor ((rampAnchor.quarterNotes + (rampStart - rampAnchor.samples) / samplesPerQuarter) * 4.0
                                      + 1.0e-9);

    for (int i = 0; i < maxRampCandidates; ++i)
    {
        auto& candidate = rampCandidates[(size_t) i];
        candidate.quarterNotes = (last16th - i) * 0.25;
        const auto onLine = rampAnchor.samples + (candidate.quarterNotes - rampAnchor.quarterNotes) * samplesPerQuarter;

        // Each position before the ramp lies within the rounding of the
        // line: together they pin the line down to a fraction of a tick.
        auto lowest = -1.0, highest = 1.0;
        auto before = 0;

        for (int r = 0; r < numReadings; ++r)
        {
            const auto& reading = readingAt (r);

            if (reading.samples > onLine)
                break;

            const auto deviation = deviationFromLine (reading, sampleRate);
            lowest = std::max (lowest, deviation - rampRounding);
            highest = std::min (highest, deviation + rampRounding);
            ++before;
        }

        candidate.lineOffset = 0.5 * (lowest + highest);
        candidate.lineSlack = 0.5 * (highest - lowest);
        candidate.start = onLine - candidate.lineOffset * samplesPerQuarter;
        candidate.lowestRate = -fastestRampRate;
        candidate.highestRate = fastestRampRate;
        candidate.possible = before > 0 && lowest <= highest;
    }

    for (int i = 0; i < numReadings; ++i)
        narrowRampCandidates (readingAt (i), sampleRate);
}

void TransportReader::narrowRampCandidates (const Reading& reading, double sampleRate) noexcept
{
    const auto f0 = rampAnchorTempo / 60.0;

    for (auto& candidate : rampCandidates)
    {
        const auto s = (reading.samples - candidate.start) / sampleRate;

        if (! candidate.possible || s <= 0.0)
            continue;

        const auto deviation = deviationFromLine (reading, sampleRate) - candidate.lineOffset;
        const auto allowed = rampRounding + candidate.lineSlack;

        // The gain grows with the rate: the rates the rounding allows are an
        // interval, found by halving.
        auto& low = candidate.lowestRate;
        auto& high = candidate.highestRate;

        if (rampGain (f0, high, s) < deviation - allowed || rampGain (f0, low, s) > deviation + allowed)
        {
            candidate.possible = false;
            continue;
        }

        auto narrow = [&] (double& bound, double other, double target, bool raise) {
            if ((rampGain (f0, bound, s) < target) != raise)
                return;

            auto inside = other;

            for (int i = 0; i < 48 && std::abs (inside - bound) > 1.0e-12; ++i)
            {
                const auto middle = 0.5 * (bound + inside);
                ((rampGain (f0, middle, s) < target) == raise ? bound : inside) = middle;
            }

            bound = inside;
        };

        narrow (low, high, deviation - allowed, true);
        narrow (high, low, deviation + allowed, false);
        candidate.possible = low <= high;
    }
}

std::optional<TransportReader::Fit> TransportReader::followRampCandidate (double position, double sampleRate,
                                                                          int numSamples) const noexcept
{
    // The latest 16th the host's positions still allow.
    for (const auto& candidate : rampCandidates)
    {
        if (! candidate.possible || candidate.start > position)
            continue;

        const auto f0 = rampAnchorTempo / 60.0;
        const auto k = 0.5 * (candidate.lowestRate + candidate.highestRate);
        const auto s = (position - candidate.start) / sampleRate;
        const auto middle = s + numSamples * 0.5 / sampleRate;
        const auto quarterNotes = candidate.quarterNotes + f0 * s + rampGain (f0, k, s);
        const auto quartersPerSecond = f0 * std::exp (k * middle);
        const auto change = k * quartersPerSecond; // quarters per second per second

        if (! std::isfinite (quarterNotes) || ! (quartersPerSecond > 0.0) || ! std::isfinite (quartersPerSecond))
            return std::nullopt;

        return Fit { quarterNotes, sampleRate / quartersPerSecond, 4.0 * change / (sampleRate * sampleRate) };
    }

    return std::nullopt;
}

bool TransportReader::addReading (const Reading& reading, double sampleRate) noexcept
{
    // Readings at least this far apart, so that blocks of any size see about
    // the same stretch of the ramp.
    const auto spacing = sampleRate / 128.0;

    if (numReadings > 0)
    {
        const auto& newest = readingAt (numReadings - 1);

        if (reading.samples - newest.samples < spacing)
            return false;
    }

    if (numReadings == maxReadings)
    {
        oldestReading = (oldestReading + 1) & (maxReadings - 1);
        --numReadings;
    }

    readingAt (numReadings) = reading;
    ++numReadings;
    return true;
}

TransportReader::Fit TransportReader::fitReadings (double position, double hostQuarterNotes, double sampleRate,
                                                   int numSamples) const noexcept
{
    // Least squares of q = a + b t + c t^2, t in seconds from the block's
    // start, q from the host's position now.
    // An exact host's last four positions pin the ramp down; the rounding of
    // others is evened out over half a second.
    const auto span = ticksPerQuarter <= maxTicksPerQuarter ? sampleRate * 0.5 : 0.0;
    double n = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0, q0 = 0.0, q1 = 0.0, q2 = 0.0;

    for (int i = numReadings - 1; i >= 0; --i)
    {
        const auto& r = readingAt (i);

        if ((n >= 4.0 && position - r.samples > span) || (n >= 2.0 && r.samples < rampStart))
            break;

        n += 1.0;
        const auto t = (r.samples - position) / sampleRate;
        const auto q = r.quarterNotes - hostQuarterNotes;
        t1 += t;
        t2 += t * t;
        t3 += t * t * t;
        t4 += t * t * t * t;
        q0 += q;
        q1 += q * t;
        q2 += q * t * t;
    }

    auto determinant = [] (double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };

    // Two positions give the tempo between them only.
    if (n < 3.0)
    {
        const auto quartersPerSecond = (n * q1 - t1 * q0) / (n * t2 - t1 * t1);

        if (! (quartersPerSecond > 0.0) || ! std::isfinite (quartersPerSecond))
            return { hostQuarterNotes, state.samplesPerBeat, 0.0 };

        return { hostQuarterNotes + (q0 - quartersPerSecond * t1) / n, sampleRate / quartersPerSecond, 0.0 };
    }

    const auto d = determinant (n, t1, t2, t1, t2, t3, t2, t3, t4);
    const auto a = determinant (q0, t1, t2, q1, t2, t3, q2, t3, t4) / d;
    const auto b = determinant (n, q0, t2, t1, q1, t3, t2, q2, t4) / d;
    const auto c = determinant (n, t1, q0, t1, t2, q1, t2, t3, q2) / d;
    const auto middle = numSamples * 0.5 / sampleRate;
    const auto quartersPerSecond = b + 2.0 * c * middle;

    if (! std::isfinite (a) || ! (quartersPerSecond > 0.0) || ! std::isfinite (quartersPerSecond) || ! std::isfinite (c))
        return { hostQuarterNotes, state.samplesPerBeat, 0.0 };

    return { hostQuarterNotes + a, sampleRate / quartersPerSecond, 4.0 * 2.0 * c / (sampleRate * sampleRate) };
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
    state.perSampleChange = 0.0;
    if (quarterNotes && ! quarterNotesMove (*quarterNotes, position, playing))
        quarterNotes.reset();

    state.samplesFollowOn = playing && std::equal_to<>() (position, expectedPosition);

    const auto looping = loop && std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd) && loop->ppqEnd > loop->ppqStart;

    const auto ramp = playing && quarterNotes && state.samplesFollowOn
                          ? followRamp (position, *quarterNotes, tempo, sources.sampleRate, numSamples)
                          : std::nullopt;

    if (! state.samplesFollowOn)
        numReadings = 0;

    if (ramp)
    {
        state.samplesPerBeat = ramp->samplesPerBeat;
        state.samplesPerBar = 4.0 * state.samplesPerBeat;
        state.perSampleChange = ramp->perSampleChange;
        quarterNotes = *(ownCount = ramp->quarterNotes);
    }
    else if (quarterNotes)
    {
        quarterNotes = followOn (*quarterNotes, position, looping ? loop->ppqStart : 0.0, looping ? loop->ppqEnd : 0.0);
    }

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
