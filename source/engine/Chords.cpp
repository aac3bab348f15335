/*
 * Turns a note, or a set of held notes, into chord pitches. buildChord and buildChordRowChord find
 * the note's scale degree, take the other tones as further degrees near pitch 60, shift them to
 * the note's octave and stack them upwards. applyVoicing then spreads the notes of an Input or
 * held chord; Chord row types fix their own layout instead. Pitches may leave the MIDI range while
 * a chord is being built, so the limit to 0..127 comes last.
 */
#include "engine/Chords.h"

#include <cstdlib>

namespace
{
int limitPitch (int pitch) noexcept
{
    return juce::jlimit (0, 127, pitch);
}

// Rounds towards minus infinity, where C++ division rounds towards zero: -11 / 12 gives -1 here
// instead of 0.
int floorDivide (int a, int b) noexcept
{
    const auto q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The candidate in octaves 24..84 of the pitch's class nearest to any
// pitch of the previous chord; the first strictly nearer candidate wins.
int nearestToPrevious (int pitch, const PitchList& previous) noexcept
{
    // The second modulo keeps the class in 0..11 for negative pitches: -1 gives 11.
    const auto pitchClass = ((pitch % 12) + 12) % 12;
    auto best = pitch;
    auto bestDistance = -1;

    for (int base = 24; base <= 84; base += 12)
    {
        const auto candidate = base + pitchClass;

        for (auto p : previous)
        {
            const auto distance = std::abs (candidate - p);

            // With a previous chord of 60, 64, 67, pitch 71 becomes 59, which is one semitone from
            // 60, while 71 itself is four from 67.
            if (bestDistance < 0 || distance < bestDistance)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    }

    return best;
}

// Re-voices a chord of at least three notes. "Open" works on the chord in
// the order given; every other voicing sorts first. The result is sorted.
void applyVoicing (PitchList& chord, int voicing, const PitchList& previous) noexcept
{
    const auto size = chord.size();

    if (size >= 3)
    {
        switch (voicing)
        {
            case Voicing::open:
                // Raises every second inner note and leaves the first and last alone: 60, 64, 67
                // becomes 60, 67, 76 once sorted.
                for (int i = 1; i < size - 1; i += 2)
                    chord[i] += 12;
                break;

            case Voicing::drop1:
            case Voicing::drop2:
            case Voicing::drop3:
                chord.sort();
                // Counts down from the top note: drop1 lowers the highest, drop2 the second, drop3
                // the third. The size check above keeps the index valid. Drop2 on 60, 64, 67 gives
                // 52, 60, 67.
                chord[size - 1 - (voicing - Voicing::drop1)] -= 12;
                break;

            case Voicing::wide:
                chord.sort();
                for (int i = 0; i < size; ++i)
                    chord[i] += 12 * i;
                break;

            case Voicing::automatic:
                // The first chord has nothing to follow and stays as built.
                if (! previous.isEmpty())
                    for (auto& p : chord)
                        p = nearestToPrevious (p, previous);
                break;

            case Voicing::close:
            default:
                break;
        }
    }

    chord.sort();
}

void limitSortAndDeduplicate (PitchList& chord) noexcept
{
    for (auto& p : chord)
        p = limitPitch (p);

    // Duplicates go after limiting, because limiting can make two pitches equal: 127 and 130 both
    // end as 127.
    chord.sortAndRemoveDuplicates();
}
} // namespace

PitchList buildChord (int note, int chordType, int voicing, int bass, int rootPitchClass,
                      const ScaleInfo& scaleIn, PitchList& previousChord) noexcept
{
    chordType = juce::jlimit (0, ChordType::numChoices - 1, chordType);
    voicing = juce::jlimit (0, Voicing::numChoices - 1, voicing);
    bass = juce::jlimit (0, BassOption::numChoices - 1, bass);

    const auto notePitchClass = ((note % 12) + 12) % 12;
    const auto rootIsOff = rootPitchClass < 0;

    // Without a key the chord follows the Major pattern on the note itself;
    // a note outside the scale becomes degree 0 of the scale's pattern.
    const auto scale = rootIsOff ? buildScale (scaleMask (ScaleIndex::major)) : scaleIn;
    auto degree = rootIsOff ? -1 : degreeOf (note, rootPitchClass, scale);
    // A note outside the scale becomes its own chord root, so the chord still starts on the played
    // note.
    const auto chordRoot = degree >= 0 ? rootPitchClass : notePitchClass;
    degree = juce::jmax (degree, 0);

    const auto ref = [&] (int k) { return limitPitch (degreeToSemitone (scale, degree + k) + chordRoot + 60); };

    const auto ref0 = ref (0);
    // Moves the tones from around 60 to the played octave. With root off and note 50, ref0 is 62,
    // the offset is -12 and the root is 50.
    const auto octaveOffset = 12 * ((note - ref0) / 12);

    const auto root = ref0 + octaveOffset;

    // Keeps a chord tone above the root.
    const auto stack = [&] (int tone)
    {
        // Adds the fewest octaves that put the tone strictly above the root. For ref0 71 and a
        // tone at 62, (71 - 62 + 12) / 12 = 1, giving 74; a tone equal to the root goes up one
        // octave.
        if (tone <= root)
            tone += 12 * ((ref0 - (tone - octaveOffset) + 12) / 12);

        return tone;
    };

    const auto third = stack (ref (2) + octaveOffset);
    const auto fifth = stack (ref (4) + octaveOffset);
    const auto seventh = stack (ref (6) + octaveOffset);
    const auto second = stack (ref (1) + octaveOffset);
    const auto fourth = stack (ref (3) + octaveOffset);
    const auto ninth = second + 12;
    const auto eleventh = fourth + 12;

    PitchList chord;

    switch (chordType)
    {
        case ChordType::root:     chord = { root }; break;
        case ChordType::octave:   chord = { root, root + 12 }; break;
        case ChordType::power:    chord = { root, fifth }; break;
        case ChordType::triad:    chord = { root, third, fifth }; break;
        case ChordType::seventh:  chord = { root, third, fifth, seventh }; break;
        // The suspended tone is a fixed interval from the root, whatever the scale, while the
        // fifth still follows the scale.
        case ChordType::sus4:     chord = { root, root + 5, fifth }; break;
        case ChordType::sus2:     chord = { root, root + 2, fifth }; break;
        case ChordType::ninth:    chord = { root, third, fifth, seventh, ninth }; break;
        case ChordType::eleventh: chord = { root, third, fifth, seventh, ninth, eleventh }; break;
        case ChordType::off:
        default: break;
    }

    applyVoicing (chord, voicing, previousChord);

    // Stored before the bass is added, since nearestToPrevious measures against every remembered
    // pitch and would be drawn down to the bass notes. An empty chord leaves the memory as it was.
    if (voicing == Voicing::automatic && ! chord.isEmpty())
        previousChord = chord;

    // Bass notes come from the unvoiced root and fifth, so the voicing does not move them. They
    // are added even to an empty chord: type off with addBass gives root - 12 alone.
    switch (bass)
    {
        case BassOption::addBass:      chord.add (root - 12); break;
        case BassOption::twoBass:      chord.add (root - 24); chord.add (root - 12); break;
        case BassOption::fifthBelow:   chord.add (fifth - 12); break;
        case BassOption::rootAndFifth: chord.add (fifth - 12); chord.add (root - 12); break;
        case BassOption::pedal:
            // For a scale note the pedal is the key's root, not the chord's: in key 0, note 62
            // gets 48 below it.
            if (! rootIsOff)
                chord.add (octaveOffset + limitPitch (chordRoot + 60) - 12);
            break;
        case BassOption::none:
        default: break;
    }

    limitSortAndDeduplicate (chord);
    return chord;
}

PitchList voiceHeldNotes (const PitchList& heldNotes, int voicing, PitchList& previousChord) noexcept
{
    voicing = juce::jlimit (0, Voicing::numChoices - 1, voicing);

    auto chord = heldNotes;
    // Sorted first because the open voicing picks notes by their place in the list.
    chord.sort();
    applyVoicing (chord, voicing, previousChord);

    if (voicing == Voicing::automatic && ! chord.isEmpty())
        previousChord = chord;

    limitSortAndDeduplicate (chord);
    return chord;
}

PitchList buildChordRowChord (int note, int chordRowType, int rootPitchClass, const ScaleInfo& scale) noexcept
{
    // With root off the row plays a major triad on the note.
    int root = note, third = note + 4, fifth = note + 7;

    if (rootPitchClass >= 0)
    {
        // A note outside the scale takes the chord of the root degree in its octave.
        const auto degree = juce::jmax (degreeOf (note, rootPitchClass, scale), 0);
        const auto ref = [&] (int k) { return limitPitch (degreeToSemitone (scale, degree + k) + rootPitchClass + 60); };
        // A note outside the scale is not a whole number of octaves from ref (0), so the division
        // must round down. In key 0, note 49 gives -11, offset -12 and root 48; rounding towards
        // zero would put the root at 60, above the note.
        const auto octaveOffset = 12 * floorDivide (note - ref (0), 12);

        root = ref (0) + octaveOffset;
        third = ref (2) + octaveOffset;
        fifth = ref (4) + octaveOffset;
    }

    // The third is settled before the fifth, because the fifth is then lifted above the final
    // third.
    if (root >= third)
        third += 12 * ((root - third + 12) / 12);

    if (third >= fifth)
        fifth += 12 * ((third - fifth + 12) / 12);

    PitchList chord;

    switch (chordRowType)
    {
        case ChordRowType::octave:          chord = { root, root + 12 }; break;
        case ChordRowType::power:           chord = { root, fifth }; break;
        case ChordRowType::triadPlusBass:   chord = { root - 12, root, third, fifth }; break;
        case ChordRowType::open:            chord = { root, fifth, third + 12 }; break;
        case ChordRowType::openPlusBass:    chord = { root - 12, root, fifth, third + 12 }; break;
        case ChordRowType::firstInversion:  chord = { third, fifth, root + 12 }; break;
        case ChordRowType::secondInversion: chord = { fifth, root + 12, third + 12 }; break;
        case ChordRowType::triad:
        default:                            chord = { root, third, fifth }; break;
    }

    for (auto& p : chord)
        p = limitPitch (p);

    return chord;
}
