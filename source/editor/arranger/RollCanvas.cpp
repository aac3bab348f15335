#include "editor/arranger/RollCanvas.h"

#include "editor/EditorServices.h"
#include "editor/arranger/MarkerEdits.h"
#include "editor/arranger/RollPainter.h"
#include "editor/theme/ThemePalette.h"
#include "engine/Scales.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"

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

    const auto target = flagDrag.takeCarryPage (page, pageCount, lengthSteps(), now());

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

        flagDrag.begin (slot, (float) event.x, now());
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
    flagDrag.moveTo (x, geometry.edgeAt (x), now());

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
    RollPainter painter { geometry, ThemePalette::of (*this), rowLabels, song.markers() };
    painter.preview = context.patterns.acquireForView (followPitch);
    painter.page = page;
    painter.shownLength = getShownLength();
    painter.lengthSteps = lengthSteps();
    painter.rootPitchClass = rootPitchClass;
    painter.playheadStep = shownPlayheadStep();
    painter.draggedSlot = flagDrag.getSlot();
    painter.arrangerOn = arrangerOn();
    painter.paint (g);
}
