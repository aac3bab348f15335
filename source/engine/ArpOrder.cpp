/*
 * Turns a chord and a cursor into the next pitch of an arpeggio. The chord repeated over its
 * octaves is treated as one run of positions, chordSize * octaves long. nextArpNote() checks its
 * input, lets choosePosition() pick a position and advance the cursor, then reduces that position
 * into the run and splits it into chord index and octave. Between calls the state lives in the
 * caller's cursor, apart from the random generator, so equal cursors and inputs give equal notes
 * in every mode but Random.
 */
#include "engine/ArpOrder.h"

namespace
{
constexpr int maxOctaves = 6;

int wrapInto (int value, int size) noexcept
{
    // C++ remainders keep the sign of the value, so the second step lifts negatives: -1 in a run
    // of 4 gives 3.
    return ((value % size) + size) % size;
}

// Up, Down and As Played walk the run note by note, octave by octave.
void advanceLinear (ArpCursor& c, int chordSize, int octaves) noexcept
{
    // Testing with >= also brings back an index left beyond a chord that has since shrunk.
    if (++c.noteIndex >= chordSize)
    {
        c.noteIndex = 0;

        if (++c.octaveIndex >= octaves)
            c.octaveIndex = 0;
    }
}

void storeRunPosition (ArpCursor& c, int position, int chordSize, int octaves) noexcept
{
    // The octave is limited because a stale position can lie beyond the run.
    c.octaveIndex = juce::jlimit (0, octaves - 1, position / chordSize);
    c.noteIndex = position % chordSize;
}

// The mode's position in the run, advancing the cursor. A stale cursor may
// give a position outside the run; the caller reduces it.
int choosePosition (ArpCursor& c, int mode, int chordSize, int octaves, int positions, juce::Random& random) noexcept
{
    const auto n = chordSize;
    const auto total = positions;
    const auto half = total / 2;
    const auto one = total > 1 ? 1 : 0;
    const auto m = c.counter;

    switch (mode)
    {
        case ArpMode::down:
        {
            const auto d = total - n * c.octaveIndex - c.noteIndex - 1;
            advanceLinear (c, n, octaves);
            return d;
        }

        case ArpMode::upDown:
        {
            const auto p = n * c.octaveIndex + c.noteIndex;
            auto next = 0;

            if (c.ascending)
            {
                next = p + 1;

                if (next >= total)
                {
                    c.ascending = false;
                    // Turning at total - 2 keeps the top from sounding twice: four positions give
                    // 0 1 2 3 2 1 0 1. The limit to 0 covers a run of one.
                    next = juce::jmax (total - 2, 0);
                }
            }
            else
            {
                next = p - 1;

                if (next < 0)
                {
                    c.ascending = true;
                    next = one;
                }
            }

            storeRunPosition (c, next, n, octaves);
            return p;
        }

        case ArpMode::downUp:
        {
            const auto p = n * c.octaveIndex + c.noteIndex;
            auto next = p + 1;
            // The stored position only ever climbs; the flag mirrors it for the falling pass.
            // Restarting at 1 avoids repeating the turning note.
            const auto d = c.ascending ? p : total - p - 1;

            if (next >= total)
            {
                c.ascending = ! c.ascending;
                next = one;
            }

            storeRunPosition (c, next, n, octaves);
            return d;
        }

        case ArpMode::converge:
        {
            const auto k = wrapInto (m, total);
            c.counter = (m + 1) % total;
            // Alternates between both ends: five positions give 0 4 1 3 2.
            return (k % 2 != 0) ? total - k / 2 - 1 : k / 2;
        }

        case ArpMode::diverge:
        {
            const auto k = wrapInto (m, total);
            c.counter = (m + 1) % total;

            if (k % 2 != 0)
                return half + (k + 1) / 2;

            return k != 0 ? half - k / 2 : half;
        }

        case ArpMode::thirds:
        {
            const auto k = wrapInto (m, total);
            const auto upper = (total + 1) / 2;
            c.counter = (m + 1) % total;
            // Even positions first, then the odd ones: 0 2 4 1 3 for five.
            return k < upper ? 2 * k : 2 * (k - upper) + 1;
        }

        case ArpMode::skip:
        {
            const auto k = wrapInto (m, total);
            c.counter = (m + 1) % total;

            // Steps of 3 reach every position only if 3 does not divide the total. Otherwise each
            // residue is walked in turn: 0 3 1 4 2 5 for six.
            if (total % 3 != 0)
                return (3 * k) % total;

            const auto third = total / 3;
            return k / third + 3 * (k % third);
        }

        case ArpMode::pedal:
        {
            c.counter = m + 1 >= 2 * total - 1 ? 0 : m + 1;
            return (m % 2 == 0) ? 0 : (m / 2) % total + 1;
        }

        case ArpMode::thumb:
        {
            c.counter = m + 1 >= 2 * total - 2 ? 0 : m + 1;

            if (m % 2 == 0)
                return 0;

            return m / 2 + 1 < total ? m / 2 + 1 : 1;
        }

        case ArpMode::spiral:
        {
            const auto k = wrapInto (m, total);
            c.counter = (m + 1) % total;

            if (k % 2 != 0)
                return half + (k + 1) / 2;

            return k != 0 ? half - (k + 1) / 2 : half;
        }

        case ArpMode::addOne:
        {
            c.counter = m + 1;

            // Each pass is one note longer than the last: 0, 0 1, 0 1 2, then back to a single
            // note once the length reaches the total.
            if (c.addOneLength < m + 1)
            {
                c.counter = 0;

                if (++c.addOneLength >= total)
                    c.addOneLength = 0;
            }

            return m;
        }

        case ArpMode::doubleUp:
            c.counter = m + 1 >= 2 * total ? 0 : m + 1;
            return m / 2;

        case ArpMode::stutter:
            c.counter = m + 1 >= 3 * total ? 0 : m + 1;
            return m / 3;

        case ArpMode::random:
            return random.nextInt (total);

        case ArpMode::up:
        case ArpMode::asPlayed:
        default:
        {
            const auto d = n * c.octaveIndex + c.noteIndex;
            advanceLinear (c, n, octaves);
            return d;
        }
    }
}
} // namespace

void resetCursor (ArpCursor& cursor) noexcept
{
    cursor = ArpCursor {};
}

int nextArpNote (ArpCursor& cursor, const int* chord, int chordSize, int mode, int octaves,
                 juce::Random& random, int* chordIndex) noexcept
{
    // Must come before any arithmetic, since the chord size is used as a divisor.
    if (chord == nullptr || chordSize <= 0 || octaves < 1)
        return -1;

    octaves = juce::jmin (octaves, maxOctaves);
    mode = juce::jlimit (0, ArpMode::numChoices - 1, mode);

    const auto positions = chordSize * octaves;

    // A cursor left over from a larger chord may point past this run; keep
    // the note inside the chosen octaves.
    const auto position = wrapInto (choosePosition (cursor, mode, chordSize, octaves, positions, random), positions);

    const auto octave = position / chordSize;
    const auto index = position % chordSize;

    if (chordIndex != nullptr)
        *chordIndex = index;

    // Chord 60 64 67 at position 4 gives index 1, octave 1, so 76. Pitches above the range all
    // become 127 instead of dropping an octave.
    return juce::jlimit (0, 127, chord[index] + 12 * octave);
}
