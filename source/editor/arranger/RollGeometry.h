#pragma once

#include "engine/PatternPreview.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where things sit in the roll view: the flag strip, the 28-pixel label
// column and the 64 columns of one 4-bar page. Plain arithmetic, no
// component, so hit tests and note cutting can be checked by tables.
class RollGeometry
{
public:
    static constexpr int columnsPerPage = 64;
    static constexpr int stepsPerBar = 16;
    static constexpr int pageCountMax = 4;
    static constexpr int rowCount = 12;
    static constexpr int flagStripHeight = 18;
    static constexpr int flagWidth = 18;
    static constexpr int labelColumnWidth = 28;
    static constexpr int barNumberStripHeight = 12;

    RollGeometry() = default;

    // area: the roll area below the header; split into the flag strip,
    // 4 pixels of space and the roll.
    explicit RollGeometry (juce::Rectangle<int> area);

    juce::Rectangle<int> getFlagStrip() const noexcept { return flagStrip; }
    juce::Rectangle<int> getRoll() const noexcept { return roll; }
    juce::Rectangle<float> getGrid() const noexcept { return grid; }
    float getColumnWidth() const noexcept { return grid.getWidth() / (float) columnsPerPage; }
    float getRowHeight() const noexcept { return grid.getHeight() / (float) rowCount; }
    bool hasGrid() const noexcept { return grid.getWidth() > 0.0f && grid.getHeight() > 0.0f; }

    float columnX (double column) const noexcept { return grid.getX() + (float) column * getColumnWidth(); }

    // Top of a pitch-class row; row 0 (the root) is at the bottom.
    float rowTop (int row) const noexcept { return grid.getBottom() - (float) (row + 1) * getRowHeight(); }

    // The page column under x, limited to the columns of the page that lie
    // inside the arrangement; -1 when the grid has no size.
    int columnAt (float x, int page, int bars) const noexcept;

    // The page column under x, 0..63, regardless of the arrangement's end.
    int pageColumnAt (float x) const noexcept;

    // -1 left of the grid, +1 at or right of its right end, 0 inside.
    int edgeAt (float x) const noexcept;

    // The flag of a marker at stepPos on page (18 wide, cut at the strip's end).
    juce::Rectangle<int> flagBounds (int stepPos, int page) const noexcept;

    // ceil (lengthSteps / 64), limited to 1..4.
    static int pageCountFor (int lengthSteps) noexcept;

    // Columns with grid lines: all 64 when the arranger is on, else those up
    // to the shown length on this page.
    static int visibleColumns (bool arrangerOn, int lengthSteps, int page) noexcept;

    // (pitch - root) mod 12.
    static int rowForPitch (int pitch, int rootPitchClass) noexcept;

    // What each row (0 = the root's, at the bottom) is labelled with: the
    // scale's degrees 1, 2, ... on its rows, or with the root off, when the
    // rows follow the lowest held note instead of a scale, every row's note
    // name. Empty for an unlabelled row.
    using RowLabels = std::array<juce::String, (size_t) rowCount>;
    static RowLabels rowLabels (bool rootOff, int rootPitchClass, int scaleMask);

private:
    juce::Rectangle<int> flagStrip, roll;
    juce::Rectangle<float> grid;
};

// One drawn piece of a note, in steps of the page (0..64).
struct NoteSegment
{
    double from = 0.0;
    double to = 0.0;
    bool cutAtStart = false; // square corners where the note was cut
    bool cutAtEnd = false;
};

// The pieces of a note on one page: the note from its start to the earliest
// of its end, the loop end and the page end, plus the part that runs more
// than 0.05 step past the loop end, drawn again from the loop start. Both are
// clipped to the page; returns how many pieces were written to out.
int cutNoteForPage (const PreviewNote& note, int loopLength, int page, std::array<NoteSegment, 2>& out) noexcept;
