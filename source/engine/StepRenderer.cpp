/*
 * Turns a stretch of grid steps into preview notes, and controller lanes into events or step
 * velocities. renderSteps walks the columns, takes one arpeggio pitch per column that has voices,
 * and appends the notes of each voice with the stretch's shift applied. It remembers each row's
 * latest notes so that tied cells can lengthen them, even past the end of the stretch. The caller
 * owns the arpeggio cursor and step counter, which carry on from one call to the next. emitLane
 * works on its own, over whole steps.
 */
#include "engine/StepRenderer.h"

#include "engine/StepTiming.h"

#include <juce_core/juce_core.h>

#include <cmath>

// Degrees are applied before the transposition, so the scale lookup sees the untransposed pitch.
// The result may leave 0..127; applyShift limits it.
int applyShiftUnlimited (int pitch, const StretchShift& shift) noexcept
{
    auto p = pitch;

    if (shift.degreeShift != 0)
        p = shift.rootPitchClass < 0 ? p + unkeyedDegreeShift (shift.degreeShift)
                                     : shiftByDegrees (p, shift.rootPitchClass, shift.scale, shift.degreeShift);

    return p + shift.transpose;
}

int applyShift (int pitch, const StretchShift& shift) noexcept
{
    return juce::jlimit (0, 127, applyShiftUnlimited (pitch, shift));
}

namespace
{
// How many entries at the front of the chord count as bass. Callers use it both as the index of
// the first tone above the bass and as the test for bass notes.
int bassCount (int bass) noexcept
{
    switch (bass)
    {
        case BassOption::twoBass:
        case BassOption::rootAndFifth: return 2;
        case BassOption::addBass:
        case BassOption::fifthBelow:
        case BassOption::pedal:        return 1;
        default:                       return 0;
    }
}

// Gives the notes of the chord row: the step chord itself, or a separate chord built on the lowest
// input note. The octave setting moves that note only while input is enabled.
PitchList chordRowChord (const PitchList& chord, const PitchList& inputNotes, const PatternSettings& settings,
                         const StretchShift& shift) noexcept
{
    if (settings.chordRowType == ChordRowType::matchChordType || inputNotes.isEmpty())
        return chord;

    auto lowest = inputNotes.getFirst();

    for (auto p : inputNotes)
        lowest = juce::jmin (lowest, p);

    if (settings.inputEnabled)
        lowest = juce::jlimit (0, 127, lowest + 12 * settings.octave);

    return buildChordRowChord (lowest, settings.chordRowType, shift.rootPitchClass, shift.scale);
}

// The pitch of a Degree cell value, or -1 when it plays nothing.
int degreePitch (int cellValue, const PitchList& chord, int bass, const StretchShift& shift) noexcept
{
    const auto rootOn = shift.rootPitchClass >= 0;
    int degree = 0;

    // Cells 1..7 are degrees 0..6 and 9..13 are degrees 7..11, while 8 means the octave. In
    // Chromatic, cell 8 is therefore degree 12 but cell 9 is degree 7.
    if (cellValue == 8)
        degree = rootOn ? shift.scale.degreeCount : 7;
    else
        degree = cellValue <= 7 ? cellValue - 1 : cellValue - 2;

    const auto size = chord.size();

    if (! rootOn)
    {
        // Without a root the degree counts chord tones above the bass and stops at the last one.
        // With four tones, one of them bass, degree 5 gives index 1 + min (5, 2) = 3.
        const auto index = bass + juce::jmin (degree, size - bass - 1);
        return (index >= 0 && index < size) ? applyShift (chord[index], shift) : -1;
    }

    // The degree sounds in the octave of the chord's first tone above the bass.
    const auto first = size > bass ? chord[bass] : chord[0];
    const auto base = shift.rootPitchClass + 60;
    // Floor on a double is needed because integer division would round toward zero. With root C
    // and a first tone of 55, -5 / 12 floors to -1, so the degree sounds an octave lower.
    const auto octaveBase = 12 * (int) std::floor ((double) (first - base) / 12.0);
    const auto inKey = juce::jlimit (0, 127, base + degreeToSemitone (shift.scale, degree));
    return applyShift (octaveBase + inKey, shift);
}

// Holds indices, which stay usable while more notes are appended. An empty range makes the tie
// loops do nothing.
struct Remembered
{
    size_t begin = 0;
    size_t end = 0;

    bool isEmpty() const noexcept { return begin == end; }
};
} // namespace

void renderSteps (PatternPreview& pattern, const PitchList& chord, const PitchList& inputNotes,
                  const PatternSettings& settings, const StepStretch& stretch, ArpCursor& cursor,
                  int& stepNumber)
{
    auto& notes = pattern.notes;

    if (stretch.from >= stretch.to || chord.isEmpty())
        return;

    const auto& shift = stretch.shift;
    const auto rowChord = chordRowChord (chord, inputNotes, settings, shift);
    // Seeded afresh on each call, so random choices do not depend on what was rendered before.
    juce::Random random (arpRandomSeed);

    const auto bass = bassCount (settings.bass);
    const auto pedal = settings.bass == BassOption::pedal;

    const auto d = StepTiming::stepLength (settings.rate);
    const auto noteLength = StepTiming::noteLength (d, settings.gate);
    const auto displayLength = StepTiming::displayLength (d, settings.gate);
    const auto gridLength = juce::jlimit (1, gridColumns, settings.gridLength);

    // The notes of each row's last voice, as index ranges into notes (ties).
    std::array<Remembered, (size_t) gridRows> remembered {};

    auto column = juce::jmax (stretch.firstColumn, 0);
    auto x = stretch.from;

    while (x < stretch.to)
    {
        const auto j = ((column % gridLength) + gridLength) % gridLength;
        // Counts silent columns too, whereas the arpeggio is only asked for a note in columns that
        // have a voice.
        const auto s = stepNumber++;

        for (int row = 0; row < gridRows; ++row)
        {
            if (settings.columnHasVoiceInRow (j, row))
                continue;

            auto& kept = remembered[(size_t) row];

            if (settings.tiesEnabled && settings.ties[(size_t) row][(size_t) j] == 1)
            {
                for (auto n = kept.begin; n < kept.end; ++n)
                {
                    // Measured from the note's own start, so successive ties do not add up
                    // rounding. With a step of 1 and a note length of 0.5, a note at 0 tied at 1
                    // and 2 ends up 2.5 long.
                    notes[n].length = noteLength + (x - notes[n].start);
                    notes[n].displayLength = displayLength + (x - notes[n].start);
                }
            }
            else
            {
                // An untied gap forgets the row's notes, so a tie further on cannot revive them.
                kept = {};
            }
        }

        if (settings.columnHasVoice (j))
        {
            int chordIndex = -1;
            // Called once per column before the voices are read, even if none of them is a step
            // voice; several step voices would share this pitch.
            const auto arpPitch = nextArpNote (cursor, chord, settings.mode, settings.octaves, random, &chordIndex);

            const auto add = [&] (int pitch, int tag)
            {
                PreviewNote note;
                note.start = x;
                note.length = noteLength;
                note.displayLength = displayLength;
                note.pitch = pitch;
                note.velocity = stretch.velocity;
                note.tag = tag;
                note.step = (int) std::floor (x);
                note.markerSlot = stretch.markerSlot;
                note.stepNumber = s;
                note.stepLength = d;
                pattern.append (notes, note);
            };

            const auto& codes = settings.columnVoices[(size_t) j];
            const auto& rows = settings.voiceRows[(size_t) j];

            for (size_t v = 0; v < codes.size() && codes[v] != VoiceCode::end; ++v)
            {
                const auto first = notes.size();
                const auto code = codes[v];

                if (code == VoiceCode::step)
                {
                    if (arpPitch >= 0)
                    {
                        const auto isBass = chordIndex < bass;
                        // A pedal bass note skips the shift and stays put while the harmony moves.
                        // The tag keeps the chord index of a bass note and is -1 for other notes.
                        add (pedal && isBass ? juce::jmin (arpPitch, 127) : applyShift (arpPitch, shift),
                             isBass ? chordIndex : -1);
                    }
                }
                else if (code == VoiceCode::root)
                {
                    const auto lowest = chord.getFirst();
                    add (pedal && bass > 0 ? juce::jlimit (0, 127, lowest) : applyShift (lowest, shift),
                         bass > 0 ? 0 : -1);
                }
                else if (code == VoiceCode::chord)
                {
                    // Tagged -1 throughout, even when rowChord is the step chord with its bass
                    // tones in front.
                    for (auto p : rowChord)
                        add (applyShift (p, shift), -1);
                }
                else if (code > VoiceCode::degreeOffset && code <= VoiceCode::degreeOffset + 13)
                {
                    if (const auto p = degreePitch (code - VoiceCode::degreeOffset, chord, bass, shift); p >= 0)
                        add (p, -1);
                }

                // Recorded even if the voice added nothing: the empty range replaces the older
                // notes, so a following tie does not lengthen them.
                if (const auto row = rows[v]; row >= 0 && row < gridRows)
                    remembered[(size_t) row] = { first, notes.size() };
            }
        }

        ++column;
        x += d;
    }

    // A tie may run on past the stretch end and the loop end, never beyond
    // the loop length itself.
    const auto maxLength = stretch.loopLength - 0.01;

    if (! settings.tiesEnabled || maxLength <= 0.0)
        return;

    for (int row = 0; row < gridRows; ++row)
    {
        const auto& kept = remembered[(size_t) row];

        if (kept.isEmpty())
            continue;

        int continued = 0;

        // Counts the tied columns directly after the stretch, up to one full grid cycle. A new
        // voice in the row or a cell without a tie ends the run.
        while (continued < gridLength)
        {
            const auto c = column + continued;
            const auto j = ((c % gridLength) + gridLength) % gridLength;

            if (settings.columnHasVoiceInRow (j, row) || settings.ties[(size_t) row][(size_t) j] != 1)
                break;

            ++continued;
        }

        if (continued == 0)
            continue;

        // Start of the last tied step; x is already the first step after the stretch. With a step
        // of 1, x at 4 and two tied columns, y is 5, so a note from 3 with length 0.5 grows to
        // 2.5.
        const auto y = x + (continued - 1) * d;

        for (auto n = kept.begin; n < kept.end; ++n)
        {
            notes[n].length = juce::jmin (noteLength + (y - notes[n].start), maxLength);
            notes[n].displayLength = juce::jmin (displayLength + (y - notes[n].start), maxLength);
        }
    }
}

// Writes one lane value per whole step from max (from, 0) up to but not including to, repeating
// the lane every gridLength columns. Destination -1 fills velocityTable, 0..127 appends controller
// events, and anything else emits nothing.
void emitLane (const std::array<int, gridColumns>& lane, int destination, int from, int to, int gridLength,
               std::vector<int>& velocityTable, PatternPreview& pattern)
{
    if (destination < -1 || destination > 127)
        return;

    const auto length = juce::jlimit (1, gridColumns, gridLength);

    for (auto n = juce::jmax (from, 0); n < to; ++n)
    {
        const auto value = lane[(size_t) (n % length)];

        // A value outside 0..127 leaves the step alone, so an earlier entry in velocityTable
        // survives.
        if (value < 0 || value > 127)
            continue;

        if (destination == -1)
        {
            // The table is never grown here; steps past its end are dropped.
            if ((size_t) n < velocityTable.size())
                velocityTable[(size_t) n] = value;
        }
        else
        {
            pattern.append (pattern.ccEvents, PreviewCc { (double) n, destination, value });
        }
    }
}
