#include "editor/arranger/RollCanvas.h"

#include "editor/EditorServices.h"
#include "editor/arranger/MarkerEdits.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/ThemePalette.h"
#include "engine/Scales.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"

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

RollCanvas::RollCanvas (EditorServices& servicesToUse)
    : services (servicesToUse), context (servicesToUse.context()), song (context.song)
{
    seenContentRevision = song.contentRevision();
}

bool RollCanvas::arrangerOn() const { return song.parameterIndex (ParamIds::arpArrangerEnabled) != 0; }

int RollCanvas::getShownLength() const
{
    if (arrangerOn())
        return lengthSteps();

    auto* preview = context.patterns.acquireForView (followPitch);
    return preview != nullptr ? juce::jlimit (1, 256, preview->length) : lengthSteps();
}

int RollCanvas::shownGeneration() const
{
    return (followPitch ? context.patterns.followPitch : context.patterns.fixedRoot).getGeneration();
}

int RollCanvas::shownPlayheadStep() const
{
    return context.playback.isTransportPlaying() ? context.playback.getPlayheadStep() : -1;
}

void RollCanvas::setPage (int newPage)
{
    page = newPage;
    repaint();
}

void RollCanvas::setBars (int newBars)
{
    bars = newBars;
    page = juce::jmin (page, (bars - 1) / 4);
}

void RollCanvas::refreshPageCount()
{
    pageCount = RollGeometry::pageCountFor (getShownLength());
    page = juce::jlimit (0, pageCount - 1, page);
}

void RollCanvas::setFollowsPitch (bool follow)
{
    followPitch = follow;
    seenPlayheadStep = -1;
    refreshRows();
    repaint();
}

void RollCanvas::refreshRows()
{
    const auto rootChoice = song.parameterIndex (ParamIds::root);

    if (rootChoice > 0)
    {
        rootPitchClass = rootChoice - 1;
    }
    else
    {
        const auto held = context.playback.getHeldNotes();
        rootPitchClass = held.notes.size() > 0 ? held.notes[0] % 12 : 0;
    }

    const auto scale = currentScaleInfo (song.parameterIndex (ParamIds::scale), song.customScale());
    rowLabels = RollGeometry::rowLabels (rootChoice == 0, rootPitchClass, scale.mask);
    bars = MarkerEdits::lengthSteps (song) / RollGeometry::stepsPerBar;
}

//==============================================================================
void RollCanvas::tick()
{
    carryDraggedFlag();

    const auto generation = shownGeneration();
    const auto revision = song.contentRevision();

    if (generation != seenGeneration || revision != seenContentRevision)
    {
        if (generation != seenGeneration)
        {
            const auto oldPageCount = pageCount;
            refreshRows();

            if (! arrangerOn() && RollGeometry::pageCountFor (getShownLength()) != oldPageCount
                && onPageCountChanged != nullptr)
                onPageCountChanged();
        }

        seenGeneration = generation;
        seenContentRevision = revision;
        seenPlayheadStep = shownPlayheadStep(); // the full repaint draws it
        repaint();
        return;
    }

    const auto playheadStep = shownPlayheadStep();

    if (playheadStep != seenPlayheadStep)
    {
        repaint (playheadBounds (seenPlayheadStep));
        repaint (playheadBounds (playheadStep));
        seenPlayheadStep = playheadStep;
    }
}

void RollCanvas::carryDraggedFlag()
{
    if (! flagDrag.isActive())
        return;

    const auto target = flagDrag.takeCarryPage (page, pageCount, lengthSteps(), juce::Time::getMillisecondCounter());

    if (target < 0)
        return;

    page = target;

    if (onPageCarried != nullptr)
        onPageCarried();

    moveDraggedFlagTo (flagDrag.getLastX());
    repaint();
}

juce::Rectangle<int> RollCanvas::playheadBounds (int step) const
{
    if (step < 0 || step / RollGeometry::columnsPerPage != page || ! geometry.hasGrid())
        return {};

    const auto column = step - RollGeometry::columnsPerPage * page;
    const auto grid = geometry.getGrid();
    return juce::Rectangle<float> (geometry.columnX (column), grid.getY(), geometry.getColumnWidth(), grid.getHeight())
        .expanded (3.0f)
        .getSmallestIntegerContainer();
}

//==============================================================================
void RollCanvas::addMarkerAt (int step)
{
    auto slot = -1;
    song.editMarkers ([&] (Markers& markers) { slot = MarkerEdits::addMarkerAt (markers, step, lengthSteps()); });

    if (slot < 0)
    {
        const auto full = MarkerEdits::markersFullFeedback();
        services.postMessage (full.text, full.key);
        return;
    }

    const auto& marker = song.markers()[(size_t) slot];
    services.postMessage ("Marker " + juce::String (Arrangement::markerOrdinal (song.markers(), slot, lengthSteps()))
                              + ": added at " + Arrangement::formatStepPosition (marker.stepPos),
                          "action.marker_add");
    repaint();
}

void RollCanvas::removeMarker (int slot)
{
    if (slot == 0)
    {
        const auto locked = MarkerEdits::firstMarkerLockedFeedback();
        services.postMessage (locked.text, locked.key);
        return;
    }

    const auto number = Arrangement::markerOrdinal (song.markers(), slot, lengthSteps());
    song.editMarkers ([slot] (Markers& markers) { MarkerEdits::freeSlot (markers[(size_t) slot]); });
    services.postMessage ("Marker " + juce::String (number) + ": removed", "action.marker_remove");
    repaint();
}

int RollCanvas::flagAt (juce::Point<int> position) const
{
    for (int slot = markerSlotCount - 1; slot >= 0; --slot)
    {
        const auto& marker = song.markers()[(size_t) slot];

        if (marker.used && marker.stepPos < lengthSteps() && marker.stepPos / RollGeometry::columnsPerPage == page
            && geometry.flagBounds (marker.stepPos, page).contains (position))
            return slot;
    }

    return -1;
}

void RollCanvas::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();

    if (geometry.getFlagStrip().contains (position))
    {
        const auto slot = flagAt (position);

        if (slot < 0)
            return;

        if (event.mods.isRightButtonDown())
        {
            removeMarker (slot);
            return;
        }

        if (slot == 0)
        {
            services.postMessage ("Marker 1: locked at start", "action.marker_locked");
            return;
        }

        flagDrag.begin (slot, (float) event.x, juce::Time::getMillisecondCounter());
        repaint();
        return;
    }

    if (event.mods.isRightButtonDown() || ! geometry.getGrid().contains (event.position))
        return;

    const auto step = RollGeometry::columnsPerPage * page + geometry.pageColumnAt (event.position.x);

    if (step < lengthSteps())
        addMarkerAt (step);
}

void RollCanvas::mouseDrag (const juce::MouseEvent& event)
{
    if (! flagDrag.isActive())
        return;

    const auto x = event.position.x;
    flagDrag.moveTo (x, geometry.edgeAt (x), juce::Time::getMillisecondCounter());

    if (moveDraggedFlagTo (x))
        repaint();
}

bool RollCanvas::moveDraggedFlagTo (float x)
{
    const auto column = geometry.columnAt (x, page, bars);
    const auto slot = flagDrag.getSlot();
    const auto step = RollGeometry::columnsPerPage * page + column;

    if (column < 0 || step == song.markers()[(size_t) slot].stepPos)
        return false;

    song.editMarkers ([slot, step] (Markers& markers) { markers[(size_t) slot].stepPos = step; });
    return true;
}

void RollCanvas::mouseUp (const juce::MouseEvent&)
{
    if (! flagDrag.isActive())
        return;

    const auto slot = flagDrag.getSlot();
    const auto& marker = song.markers()[(size_t) slot];
    services.postMessage ("Marker " + juce::String (Arrangement::markerOrdinal (song.markers(), slot, lengthSteps()))
                              + ": " + Arrangement::formatStepPosition (marker.stepPos),
                          "action.marker_move");
    flagDrag.end();
    repaint();
}

//==============================================================================
void RollCanvas::paint (juce::Graphics& g)
{
    const auto dimmed = ! arrangerOn();

    // The roll's own drawing stays inside the flag strip and the roll (the
    // playhead spills 3 pixels); the dimming layer need not be any larger.
    g.reduceClipRegion (geometry.getFlagStrip().getUnion (geometry.getRoll()).expanded (4));

    if (dimmed)
        g.beginTransparencyLayer (0.35f);

    paintGrid (g);
    paintNotes (g);
    paintFlags (g);

    if (dimmed)
        g.endTransparencyLayer();
}

void RollCanvas::paintGrid (juce::Graphics& g) const
{
    if (! geometry.hasGrid())
        return;

    const auto& palette = ThemePalette::of (*this);
    const auto grid = geometry.getGrid();
    const auto rowHeight = geometry.getRowHeight();
    const auto shownLength = getShownLength();
    const auto visible = RollGeometry::visibleColumns (arrangerOn(), shownLength, page);

    g.setFont (11.0f);
    g.setColour (palette.text.withAlpha (0.6f));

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

    const auto playheadStep = shownPlayheadStep();

    if (playheadStep >= 0 && playheadStep / RollGeometry::columnsPerPage == page)
    {
        const auto column = playheadStep - RollGeometry::columnsPerPage * page;
        g.setColour (palette.accent.withAlpha (0.35f));
        g.fillRoundedRectangle (juce::Rectangle<float> (geometry.columnX (column), grid.getY(),
                                                        geometry.getColumnWidth(), grid.getHeight())
                                    .expanded (3.0f),
                                5.0f);
    }

    g.setColour (palette.text.withAlpha (0.6f));
    const auto strip = juce::Rectangle<float> (grid.getX(), (float) geometry.getRoll().getY(), grid.getWidth(),
                                               (float) RollGeometry::barNumberStripHeight);

    for (int i = 0; i < 4; ++i)
    {
        const auto barStart = RollGeometry::columnsPerPage * page + RollGeometry::stepsPerBar * i;

        if (! arrangerOn() && barStart >= shownLength)
            break;

        const auto x = geometry.columnX (RollGeometry::stepsPerBar * i) + 3.0f;
        g.drawText (juce::String (4 * page + 1 + i), strip.withLeft (x).withWidth (40.0f),
                    juce::Justification::centredLeft, false);
    }
}

void RollCanvas::paintNotes (juce::Graphics& g) const
{
    auto* preview = context.patterns.acquireForView (followPitch);

    if (preview == nullptr || ! geometry.hasGrid())
        return;

    const auto& palette = ThemePalette::of (*this);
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
                g.fillRoundedRectangle (area, 2.0f);
                continue;
            }

            juce::Path shape;
            shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 2.0f, 2.0f,
                                       ! piece.cutAtStart, ! piece.cutAtEnd, ! piece.cutAtStart, ! piece.cutAtEnd);
            g.fillPath (shape);
        }
    }
}

void RollCanvas::paintFlags (juce::Graphics& g) const
{
    const auto& palette = ThemePalette::of (*this);
    const auto length = lengthSteps();
    const auto strip = geometry.getFlagStrip();
    const auto roll = geometry.getRoll();

    g.setFont (PwkLookAndFeel::uiFont (11.0f, juce::Font::bold));

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        const auto& marker = song.markers()[(size_t) slot];

        if (! marker.used || marker.stepPos >= length || marker.stepPos / RollGeometry::columnsPerPage != page)
            continue;

        const auto flag = geometry.flagBounds (marker.stepPos, page);

        g.setColour (palette.blue.withAlpha (0.55f));
        g.fillRect (flag.getX(), strip.getBottom(), 1, roll.getBottom() - strip.getBottom());

        g.setColour (slot == flagDrag.getSlot() ? palette.blue : palette.blue.withAlpha (0.85f));
        g.fillRect (flag);

        g.setColour (palette.flagText.withAlpha (0.85f));
        g.drawText (juce::String (Arrangement::markerOrdinal (song.markers(), slot, length)), flag,
                    juce::Justification::centred, false);
    }
}
