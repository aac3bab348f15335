#include "editor/arranger/RollPainter.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/ThemePalette.h"
#include "model/Arrangement.h"

namespace
{
juce::Colour noteColour (const PreviewNote& note, const ThemePalette& palette)
{
    if (note.tag == 0)
        return palette.rollFirstBass;

    if (note.tag > 0)
        return palette.rollOtherBass;

    const auto index = (size_t) juce::jlimit (0, ThemePalette::rollOctaveCount - 1, note.pitch / 12 - 3);
    return palette.rollOctaves[index];
}
} // namespace

void RollPainter::paint (juce::Graphics& g) const
{
    // The roll's own drawing stays inside the flag strip and the roll (the
    // playhead spills 3 pixels); the dimming layer need not be any larger.
    g.reduceClipRegion (geometry.getFlagStrip().getUnion (geometry.getRoll()).expanded (4));

    if (! arrangerOn)
        g.beginTransparencyLayer (0.35f);

    paintGrid (g);
    paintNotes (g);
    paintFlags (g);

    if (! arrangerOn)
        g.endTransparencyLayer();
}

void RollPainter::paintGrid (juce::Graphics& g) const
{
    if (! geometry.hasGrid())
        return;

    const auto grid = geometry.getGrid();
    const auto rowHeight = geometry.getRowHeight();
    const auto visible = RollGeometry::visibleColumns (arrangerOn, shownLength, page);

    g.setFont (Metrics::smallTextHeight);
    g.setColour (palette.hintText());

    for (int row = 0; row < RollGeometry::rowCount; ++row)
    {
        const auto labelArea = juce::Rectangle<float> ((float) geometry.getRoll().getX(), geometry.rowTop (row),
                                                       (float) RollGeometry::labelColumnWidth - 4.0f, rowHeight);
        g.drawText (rowLabels[(size_t) row], labelArea, juce::Justification::centredRight, false);
    }

    for (int column = 0; column <= visible; column += 4)
    {
        const auto isBarLine = column % RollGeometry::stepsPerBar == 0;
        g.setColour (palette.border.withAlpha (isBarLine ? 0.9f : 0.35f));
        const auto x = geometry.columnX (column);
        const auto thickness = isBarLine ? 1.0f : 0.5f;
        g.fillRect (juce::Rectangle<float> (x - thickness * 0.5f, grid.getY(), thickness, grid.getHeight()));
    }

    for (int line = 0; line <= RollGeometry::rowCount; ++line)
    {
        const auto outer = line == 0 || line == RollGeometry::rowCount;
        g.setColour (palette.border.withAlpha (outer ? 0.9f : 0.25f));
        const auto thickness = outer ? 1.0f : 0.5f;
        const auto y = grid.getY() + (float) line * rowHeight;
        g.fillRect (juce::Rectangle<float> (grid.getX(), y - thickness * 0.5f, grid.getWidth(), thickness));
    }

    if (playheadStep >= 0 && playheadStep / RollGeometry::columnsPerPage == page)
    {
        const auto column = playheadStep - RollGeometry::columnsPerPage * page;
        g.setColour (palette.highlight());
        g.fillRoundedRectangle (juce::Rectangle<float> (geometry.columnX (column), grid.getY(),
                                                        geometry.getColumnWidth(), grid.getHeight())
                                    .expanded (3.0f),
                                Metrics::glowCorner);
    }

    g.setColour (palette.hintText());
    const auto strip = juce::Rectangle<float> (grid.getX(), (float) geometry.getRoll().getY(), grid.getWidth(),
                                               (float) RollGeometry::barNumberStripHeight);

    for (int i = 0; i < 4; ++i)
    {
        const auto barStart = RollGeometry::columnsPerPage * page + RollGeometry::stepsPerBar * i;

        if (! arrangerOn && barStart >= shownLength)
            break;

        const auto x = geometry.columnX (RollGeometry::stepsPerBar * i) + 3.0f;
        g.drawText (juce::String (4 * page + 1 + i), strip.withLeft (x).withWidth (40.0f),
                    juce::Justification::centredLeft, false);
    }
}

void RollPainter::paintNotes (juce::Graphics& g) const
{
    if (preview == nullptr || ! geometry.hasGrid())
        return;

    const auto clip = g.getClipBounds().toFloat();
    const auto rowHeight = geometry.getRowHeight();
    std::array<NoteSegment, 2> pieces;

    for (const auto& note : preview->notes)
    {
        const auto count = cutNoteForPage (note, preview->length, page, pieces);

        if (count == 0)
            continue;

        const auto y = geometry.rowTop (RollGeometry::rowForPitch (note.pitch, rootPitchClass)) + 1.0f;
        g.setColour (noteColour (note, palette));

        for (int i = 0; i < count; ++i)
        {
            const auto& piece = pieces[(size_t) i];
            const auto x = geometry.columnX (piece.from);
            const auto width = juce::jmax (2.0f, geometry.columnX (piece.to) - x);
            const juce::Rectangle<float> area (x, y, width, rowHeight - 2.0f);

            if (! clip.intersects (area))
                continue;

            if (! piece.cutAtStart && ! piece.cutAtEnd)
            {
                g.fillRoundedRectangle (area, Metrics::noteCorner);
                continue;
            }

            juce::Path shape;
            shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), Metrics::noteCorner, Metrics::noteCorner,
                                       ! piece.cutAtStart, ! piece.cutAtEnd, ! piece.cutAtStart, ! piece.cutAtEnd);
            g.fillPath (shape);
        }
    }
}

void RollPainter::paintFlags (juce::Graphics& g) const
{
    const auto strip = geometry.getFlagStrip();
    const auto roll = geometry.getRoll();

    g.setFont (PwkLookAndFeel::uiFont (Metrics::smallTextHeight, juce::Font::bold));

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        const auto& marker = markers[(size_t) slot];

        if (! marker.used || marker.stepPos >= lengthSteps || marker.stepPos / RollGeometry::columnsPerPage != page)
            continue;

        const auto flag = geometry.flagBounds (marker.stepPos, page);

        g.setColour (palette.blue.withAlpha (0.55f));
        g.fillRect (flag.getX(), strip.getBottom(), 1, roll.getBottom() - strip.getBottom());

        g.setColour (slot == draggedSlot ? palette.blue : palette.blue.withAlpha (0.85f));
        g.fillRect (flag);

        g.setColour (palette.flagText.withAlpha (0.85f));
        g.drawText (juce::String (Arrangement::markerOrdinal (markers, slot, lengthSteps)), flag,
                    juce::Justification::centred, false);
    }
}
