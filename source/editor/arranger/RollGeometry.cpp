/*
 * Maps between pixels, pages, columns and rows of the roll, and cuts notes to the page on show.
 * The constructor derives the flag strip, roll and grid from one area, and the pixel functions
 * measure against these. Page arithmetic is static and needs no layout. Steps count from the start
 * of the arrangement, while columns and cut segments count from the start of a page.
 */
#include "editor/arranger/RollGeometry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

RollGeometry::RollGeometry (juce::Rectangle<int> area)
{
    // Each removeFromTop shrinks the area, so the order sets the layout: flags, a 4 pixel gap,
    // then the roll with the rest.
    flagStrip = area.removeFromTop (flagStripHeight);
    area.removeFromTop (4);
    roll = area;

    auto gridArea = roll.withTrimmedLeft (labelColumnWidth).withTrimmedTop (barNumberStripHeight);
    grid = gridArea.toFloat();
}

int RollGeometry::columnAt (float x, int page, int bars) const noexcept
{
    if (! hasGrid())
        return -1;

    // Stops at the arrangement end on a part-filled page: with 6 bars, page 1 has 2 left and ends
    // at column 2 * stepsPerBar - 1.
    const auto lastColumn = std::min (columnsPerPage - 1, (bars - 4 * page) * stepsPerBar - 1);
    const auto column = (int) std::floor ((x - grid.getX()) / getColumnWidth());
    return std::max (0, std::min (column, lastColumn));
}

int RollGeometry::pageColumnAt (float x) const noexcept
{
    if (! hasGrid())
        return -1;

    const auto column = (int) std::floor ((x - grid.getX()) / getColumnWidth());
    return std::max (0, std::min (column, columnsPerPage - 1));
}

int RollGeometry::edgeAt (float x) const noexcept
{
    if (x < grid.getX())
        return -1;

    return x >= grid.getRight() ? 1 : 0;
}

juce::Rectangle<int> RollGeometry::flagBounds (int stepPos, int page) const noexcept
{
    const auto x = juce::roundToInt (getColumnWidth() * (float) (stepPos - columnsPerPage * page) + grid.getX());
    // A flag near the right end is narrowed to fit the strip, and its width is 0 once x lies past
    // the end.
    const auto right = std::min (x + flagWidth, flagStrip.getRight());
    return { x, flagStrip.getY(), std::max (0, right - x), flagStrip.getHeight() };
}

int RollGeometry::pageCountFor (int lengthSteps) noexcept
{
    // Rounds up, so a single step beyond a full page opens another one.
    const auto pages = (lengthSteps + columnsPerPage - 1) / columnsPerPage;
    return std::max (1, std::min (pages, pageCountMax));
}

int RollGeometry::visibleColumns (bool arrangerOn, int lengthSteps, int page) noexcept
{
    if (arrangerOn)
        return columnsPerPage;

    return std::max (0, std::min (columnsPerPage, lengthSteps - columnsPerPage * page));
}

int RollGeometry::rowForPitch (int pitch, int rootPitchClass) noexcept
{
    // The remainder of a negative number is negative in C++, hence the second step: pitch 0 with
    // root 2 gives -2, then 10.
    return ((pitch - rootPitchClass) % 12 + 12) % 12;
}

namespace
{
bool clipToPage (double from, double to, bool cutAtEnd, double pageStart, NoteSegment& out) noexcept
{
    const auto pageEnd = pageStart + RollGeometry::columnsPerPage;
    const auto clippedFrom = std::max (from, pageStart);
    const auto clippedTo = std::min (to, pageEnd);

    // A note that merely touches the page edge has no length here and counts as absent.
    if (clippedTo <= clippedFrom)
        return false;

    out.from = clippedFrom - pageStart;
    out.to = clippedTo - pageStart;
    out.cutAtStart = from < pageStart;
    out.cutAtEnd = cutAtEnd || to > pageEnd;
    return true;
}
} // namespace

int cutNoteForPage (const PreviewNote& note, int loopLength, int page, std::array<NoteSegment, 2>& out) noexcept
{
    const auto loopEnd = (double) std::max (1, loopLength);
    const auto pageStart = (double) (RollGeometry::columnsPerPage * page);
    const auto end = note.start + note.displayLength;
    int count = 0;

    if (clipToPage (note.start, std::min (end, loopEnd), end > loopEnd, pageStart, out[(size_t) count]))
        ++count;

    // A note past the loop end continues at the loop start: in a loop of 64, start 62 and length 4
    // give 62..64 and 0..2. An overshoot of up to 0.05 gets no second part, which would be a mere
    // sliver.
    if (end > loopEnd + 0.05)
    {
        if (clipToPage (0.0, end - loopEnd, false, pageStart, out[(size_t) count]))
        {
            // Set by hand, since a part starting at 0 does not look cut to clipToPage on the first
            // page.
            out[(size_t) count].cutAtStart = true;
            ++count;
        }
    }

    return count;
}

RollGeometry::RowLabels RollGeometry::rowLabels (bool rootOff, int rootPitchClass, int scaleMask)
{
    RowLabels labels;

    // Bit n of the mask stands for the row n semitones above the root. With bits 0, 2 and 4 set,
    // those rows read "1", "2" and "3" and the others stay empty.
    for (int row = 0, degree = 0; row < rowCount; ++row)
    {
        if (rootOff)
            labels[(size_t) row] = juce::MidiMessage::getMidiNoteName (rootPitchClass + row, true, false, 4);
        else if ((scaleMask >> row & 1) != 0)
            labels[(size_t) row] = juce::String (++degree);
    }

    return labels;
}
