#pragma once

#include "editor/arranger/RollGeometry.h"
#include "model/Marker.h"

#include <juce_graphics/juce_graphics.h>

struct ThemePalette;

// Draws the roll from plain values: the grid with its row labels, bar
// numbers and playhead, the notes of the shown page and the marker flags,
// all dimmed while the arranger is off.
struct RollPainter
{
    const RollGeometry& geometry;
    const ThemePalette& palette;
    const RollGeometry::RowLabels& rowLabels;
    const Markers& markers;
    const PatternPreview* preview = nullptr;
    int page = 0;
    // The steps the grid shows with the arranger off.
    int shownLength = 0;
    // The song's length, which the markers stay inside.
    int lengthSteps = 0;
    int rootPitchClass = 0;
    int playheadStep = -1;
    int draggedSlot = -1;
    bool arrangerOn = true;

    void paint (juce::Graphics&) const;

private:
    void paintGrid (juce::Graphics&) const;
    void paintNotes (juce::Graphics&) const;
    void paintFlags (juce::Graphics&) const;
};
