/*
 * Converts between scale degrees, semitones and text. scaleMask turns a table row into a bit mask,
 * buildScale expands a mask into the ScaleInfo that the degree functions index, and scaleFor
 * chooses between the table and a custom mask. Degrees can wrap in two ways: degreeToSemitone uses
 * the padded cycle of at least seven places, shiftByDegrees the real note count.
 */
#include "engine/Scales.h"

namespace
{
// Semitones above the root; unused places are 0, which every scale contains.
constexpr int scaleTable[ScaleIndex::numBuiltIn][12] = {
    { 0, 2, 4, 5, 7, 9, 11 },                    // Major
    { 0, 2, 3, 5, 7, 8, 10 },                    // Minor
    { 0, 2, 3, 5, 7, 9, 10 },                    // Dorian
    { 0, 1, 3, 5, 7, 8, 10 },                    // Phrygian
    { 0, 2, 4, 6, 7, 9, 11 },                    // Lydian
    { 0, 2, 4, 5, 7, 9, 10 },                    // Mixolydian
    { 0, 1, 3, 5, 6, 8, 10 },                    // Locrian
    { 0, 2, 3, 5, 7, 8, 11 },                    // Harmonic Minor
    { 0, 2, 3, 5, 7, 9, 11 },                    // Melodic Minor
    { 0, 1, 4, 5, 7, 8, 10 },                    // Phrygian Dominant
    { 0, 2, 4, 6, 8, 10 },                       // Whole Tone
    { 0, 2, 4, 7, 9 },                           // Pentatonic Major
    { 0, 3, 5, 7, 10 },                          // Pentatonic Minor
    { 0, 3, 5, 6, 7, 10 },                       // Blues
    { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },    // Chromatic
};

constexpr const char* scaleNames[ScaleIndex::numChoices] = {
    "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Locrian",
    "Harmonic Minor", "Melodic Minor", "Phrygian Dominant", "Whole Tone",
    "Pentatonic Major", "Pentatonic Minor", "Blues", "Chromatic", "Custom"
};

constexpr const char* noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

int pitchClassOf (int n) noexcept
{
    // The remainder takes the sign of n, so 12 is added and reduced again: -1 becomes 11, and 13
    // becomes 1.
    return ((n % 12) + 12) % 12;
}
} // namespace

juce::String scaleName (int scaleIndex)
{
    return scaleNames[juce::jlimit (0, ScaleIndex::numChoices - 1, scaleIndex)];
}

int scaleMask (int scaleIndex) noexcept
{
    const auto& row = scaleTable[juce::jlimit (0, ScaleIndex::numBuiltIn - 1, scaleIndex)];
    int mask = 0;

    // Major sets bits 0, 2, 4, 5, 7, 9 and 11, which is 0xAB5. The zero filling of a short row
    // just sets bit 0 again.
    for (auto interval : row)
        mask |= 1 << interval;

    return mask;
}

ScaleInfo buildScale (int mask) noexcept
{
    ScaleInfo info;
    // Drops bits outside 0..11 and forces the root in, so even a mask of 0 yields a valid one-note
    // scale.
    info.mask = (mask & 0xFFE) | 1;
    info.degrees.fill (12);
    info.degrees[0] = 0;

    int count = 1;

    for (int bit = 1; bit < 12; ++bit)
        if ((info.mask & (1 << bit)) != 0)
            info.degrees[(size_t) count++] = bit;

    info.noteCount = count;
    // Pentatonic Major has five notes but a cycle of seven: places 0..4 hold 0, 2, 4, 7, 9 and
    // places 5..7 hold 12.
    info.degreeCount = juce::jmax (count, 7);
    return info;
}

ScaleInfo scaleFor (int scaleIndex, int customScaleMask) noexcept
{
    if (scaleIndex == ScaleIndex::custom)
        return buildScale (customScaleMask != 0 ? customScaleMask : scaleMask (ScaleIndex::minor));

    return buildScale (scaleMask (scaleIndex));
}

int rootPitchClassForChoice (int rootChoice) noexcept
{
    return juce::jlimit (0, 12, rootChoice) - 1;
}

ScaleInfo currentScaleInfo (int scaleChoice, int customScaleMask) noexcept
{
    return scaleFor (scaleChoice, customScaleMask);
}

int currentScaleSize (int rootChoice, int scaleChoice, int customScaleMask) noexcept
{
    if (rootPitchClassForChoice (rootChoice) < 0)
        return 7;

    return currentScaleInfo (scaleChoice, customScaleMask).noteCount;
}

int degreeToSemitone (const ScaleInfo& scale, int degree) noexcept
{
    const auto cycle = scale.degreeCount;
    int octaves = 0;

    // Place `cycle` itself is not reduced: it holds 12, the octave.
    if (degree < 0)
    {
        // Rounds up so that degree lands in 0..cycle-1. In Major, -1 needs one wrap and becomes
        // place 6 an octave down: 11 - 12 = -1.
        const auto wraps = (-degree + cycle - 1) / cycle;
        degree += wraps * cycle;
        octaves -= wraps;
    }
    else if (degree > cycle)
    {
        // Subtracting 1 first leaves multiples of the cycle on the octave place. In Major, 14
        // wraps once to place 7, giving 12 + 12 = 24.
        const auto wraps = (degree - 1) / cycle;
        degree -= wraps * cycle;
        octaves += wraps;
    }

    return scale.degrees[(size_t) degree] + 12 * octaves;
}

int degreeOf (int pitch, int rootPitchClass, const ScaleInfo& scale) noexcept
{
    const auto interval = pitchClassOf (pitch - rootPitchClass);

    // Searches the real notes only, so the padding of 12 is not considered.
    for (int i = 0; i < scale.noteCount; ++i)
        if (scale.degrees[(size_t) i] == interval)
            return i;

    return -1;
}

// Splits the pitch into octave, scale place and chromatic remainder, moves the place, then puts
// the parts together again. With root C in Major, 61 is place 0 plus 1; one degree up gives 60 + 2
// + 1 = 63.
int shiftByDegrees (int pitch, int rootPitchClass, const ScaleInfo& scale, int degrees) noexcept
{
    if (degrees == 0)
        return pitch;

    const auto fromRoot = pitch - rootPitchClass;
    const auto e = fromRoot % 12;
    auto remainder = e < 0 ? e + 12 : e;

    int place = 0;

    // Finds the highest scale note at or below the pitch. Place 0 holds interval 0, so the search
    // cannot fail.
    for (int i = scale.noteCount - 1; i >= 0; --i)
    {
        if (scale.degrees[(size_t) i] <= remainder)
        {
            place = i;
            break;
        }
    }

    remainder -= scale.degrees[(size_t) place];

    // Wrapping by the scale's own note count, not the padded degree cycle.
    auto target = degrees + place;
    int octaves = 0;

    if (target < 0)
    {
        // Rounds up as well: from C (60) in Major, one degree down makes target -1, which becomes
        // place 6 one octave lower, 59.
        const auto wraps = (-target + scale.noteCount - 1) / scale.noteCount;
        target += wraps * scale.noteCount;
        octaves -= wraps;
    }
    else if (target >= scale.noteCount)
    {
        const auto wraps = target / scale.noteCount;
        target -= wraps * scale.noteCount;
        octaves += wraps;
    }

    // Integer division truncates toward zero, so a pitch below the root needs one octave less.
    // Pitch 5 with root 11 is -6 from the root: octave base -12, remainder 6.
    const auto octaveBase = (fromRoot / 12 - (e < 0 ? 1 : 0)) * 12;
    return juce::jlimit (0, 127, rootPitchClass + octaveBase + scale.degrees[(size_t) target] + 12 * octaves + remainder);
}

int unkeyedDegreeShift (int degrees) noexcept
{
    // Seven degrees make exactly 12 semitones; 4 gives 48 / 7 = 6, and -1 gives -1.
    return degrees * 12 / 7;
}

juce::String noteName (int pitchClass)
{
    return noteNames[pitchClassOf (pitchClass)];
}

juce::String scaleNoteNames (const ScaleInfo& scale, int rootPitchClass)
{
    juce::StringArray names;
    const auto root = juce::jmax (rootPitchClass, 0);

    for (int i = 0; i < scale.noteCount; ++i)
        names.add (noteName (root + scale.degrees[(size_t) i]));

    return names.joinIntoString (" ");
}

juce::String degreeLabel (int cellValue)
{
    if (cellValue < 1 || cellValue > 13)
        return {};

    if (cellValue == 8)
        return "O";

    return juce::String (cellValue > 8 ? cellValue - 1 : cellValue);
}
