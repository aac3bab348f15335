#pragma once

#include "editor/arranger/FlagDrag.h"
#include "editor/arranger/RollGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;
struct EditorContext;
class SongModel;

// The roll itself: the marker flags above a pitch-class roll of the rendered
// pattern with the playhead, one 4-bar page at a time. A click in the roll
// adds a marker; a flag is dragged to move its marker or right-clicked to
// remove it. It shares its parent's frame, so its geometry is in the roll
// view's coordinates. Message thread.
class RollCanvas final : public juce::Component
{
public:
    explicit RollCanvas (EditorServices& services);

    // A held flag carried the shown page to a neighbouring one.
    std::function<void()> onPageCarried;
    // A render changed the number of pages shown with the arranger off.
    std::function<void()> onPageCountChanged;
    // The millisecond counter a held flag's page carry waits on; tests
    // step their own.
    std::function<juce::uint32()> now = juce::Time::getMillisecondCounter;

    void setGeometry (const RollGeometry& newGeometry) { geometry = newGeometry; }
    void setPage (int newPage);
    // The song's length; the shown page stays inside it.
    void setBars (int newBars);
    // Counts the pages of what is shown and keeps the page among them.
    void refreshPageCount();
    void setFollowsPitch (bool follow);
    // The root and the row labels from the parameters and the held notes.
    void refreshRows();

    // One pass of the window's timer: a held flag's page carry, a new render
    // or an edit of the song repaint the roll, a moved playhead its columns.
    void tick();

    const RollGeometry& getGeometry() const noexcept { return geometry; }
    int getPage() const noexcept { return page; }
    int getPageCount() const noexcept { return pageCount; }
    int getBars() const noexcept { return bars; }
    int getDraggedSlot() const noexcept { return flagDrag.getSlot(); }
    bool followsPitch() const noexcept { return followPitch; }
    int getShownLength() const;
    const RollGeometry::RowLabels& getRowLabels() const noexcept { return rowLabels; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    bool arrangerOn() const;
    int lengthSteps() const noexcept { return bars * RollGeometry::stepsPerBar; }
    int shownGeneration() const;
    int shownPlayheadStep() const;
    void carryDraggedFlag();
    // The flag being dragged moves to the column under x on the shown page;
    // false when it stays where it is.
    bool moveDraggedFlagTo (float x);
    void addMarkerAt (int step);
    void removeMarker (int slot);
    int flagAt (juce::Point<int> position) const;
    juce::Rectangle<int> playheadBounds (int step) const;

    EditorServices& services;
    EditorContext& context;
    SongModel& song;

    RollGeometry geometry;
    FlagDrag flagDrag;
    int bars = 4;
    int page = 0;
    int pageCount = 1;
    int rootPitchClass = 0;
    bool followPitch = false;
    RollGeometry::RowLabels rowLabels;

    int seenContentRevision = 0;
    int seenGeneration = -1;
    int seenPlayheadStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RollCanvas)
};
