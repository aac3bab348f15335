#include "ArrangerTabFixture.h"
#include "RepaintRecorder.h"

#include "editor/arranger/MidiDragButton.h"
#include "model/Scene.h"

#include <cmath>

namespace
{
// The Arranger tab over 8 bars (two pages of the roll) with one root note on
// the last step of the grid, tied round into the first: the note of each bar
// runs 2 steps, so the one at step 63 crosses onto page 2.
class RollPicture : public ArrangerTabTest
{
protected:
    static constexpr float zoom = 4.0f;

    void SetUp() override
    {
        ArrangerTabTest::SetUp();
        setParameter (ParamIds::arpLength, 7.0f);
        setParameter (ParamIds::arpTies, 1.0f);
        song().editLive ([] (LiveLayer& live) {
            live.cells = {};
            live.ties = {};
            live.cells[GridRow::root][15] = 1;
            live.ties[GridRow::root][0] = 1;
        });
        processor->refreshPreview();
        settle();
        flushMessages();
    }

    void showPage (int page)
    {
        roll().getPageBox().setSelectedId (page + 1, juce::sendNotificationSync);
        ASSERT_EQ (roll().getPage(), page);
    }

    // Where the roll puts a root note from page column `from` to `to`.
    juce::Rectangle<float> rootNoteArea (double from, double to)
    {
        const auto& g = roll().getGeometry();
        const auto x = g.columnX (from);
        return { x, g.rowTop (0) + 1.0f, g.columnX (to) - x, g.getRowHeight() - 2.0f };
    }

    // The roll's own drawing (no background) of an area, zoomed in, and the
    // colour it gives a point of the roll.
    struct Picture
    {
        juce::Image image;
        juce::Rectangle<int> area;

        juce::Colour at (juce::Point<float> p) const
        {
            return image.getPixelAt ((int) std::floor ((p.x - (float) area.getX()) * zoom),
                                     (int) std::floor ((p.y - (float) area.getY()) * zoom));
        }
    };

    Picture picture (juce::Rectangle<int> area)
    {
        return { roll().createComponentSnapshot (area, false, zoom), area };
    }
};

class ArrangerState : public ArrangerTabTest
{
};
} // namespace

TEST_F (RollPicture, DrawsTheNotesOfTheShownPage)
{
    showPage (0);
    const auto& g = roll().getGeometry();
    const auto shot = picture (g.getGrid().getSmallestIntegerContainer());

    const auto first = shot.at (rootNoteArea (15.0, 17.0).getCentre());
    EXPECT_EQ (first.getAlpha(), 255);

    for (const auto from : { 31.0, 47.0 })
        EXPECT_EQ (shot.at (rootNoteArea (from, from + 2.0).getCentre()), first) << from;

    // Between the notes the row is empty.
    EXPECT_EQ (shot.at (rootNoteArea (8.0, 9.0).getCentre()).getAlpha(), 0);
}

// A note cut by the page edge keeps a square corner at the cut and a
// rounded one at its own end.
TEST_F (RollPicture, ANoteCutAtThePageEdgeIsSquareAtTheCut)
{
    struct Case
    {
        int page;
        double from, to;
        bool cutAtStart;
    };

    const Case cases[] = { { 0, 63.0, 64.0, false }, { 1, 0.0, 1.0, true } };

    for (const auto& c : cases)
    {
        showPage (c.page);
        const auto note = rootNoteArea (c.from, c.to);
        const auto shot = picture (note.getSmallestIntegerContainer().expanded (2));
        const auto fill = shot.at (note.getCentre());
        ASSERT_EQ (fill.getAlpha(), 255) << c.page;

        // Just inside the top corners, in the first pixel row fully inside
        // the note and clear of the bar line on the page edge.
        const auto top = std::ceil (note.getY() * zoom) / zoom + 0.5f / zoom;
        const juce::Point<float> topLeft { note.getX() + 2.5f / zoom, top };
        const juce::Point<float> topRight { note.getRight() - 2.5f / zoom, top };
        const auto cutCorner = shot.at (c.cutAtStart ? topLeft : topRight);
        const auto roundCorner = shot.at (c.cutAtStart ? topRight : topLeft);

        EXPECT_EQ (cutCorner, fill) << "page " << c.page;
        EXPECT_LT (roundCorner.getAlpha(), 128) << "page " << c.page;
    }
}

TEST_F (ArrangerState, AFlagDragsOntoTheFirstColumnOfAPage)
{
    setParameter (ParamIds::arpLength, 7.0f); // 8 bars: two pages
    settle();
    roll().getPageBox().setSelectedId (2, juce::sendNotificationSync);
    addMarker (1, 70);
    reloadMarkers();

    press (roll(), flagPoint (70));
    drag (roll(), columnPoint (3));
    drag (roll(), columnPoint (0));
    release (roll(), columnPoint (0));

    EXPECT_EQ (song().markers()[1].stepPos, 64);
    EXPECT_SHOWN ("Marker 2: Bar 5.1", "action.marker_move");
}

TEST_F (ArrangerState, TheDragButtonLooksHoveredOnlyUnderThePointerAndEnabled)
{
    auto* button = dynamic_cast<ArpRollView::MidiDragButton*> (&roll().getDragButton());
    ASSERT_NE (button, nullptr);
    ASSERT_TRUE (button->isEnabled());

    // The hover test reads where the pointer really is, so it goes there too.
    const auto pointAt = [this] (juce::Component& target, juce::Point<float> local) {
        juce::Desktop::setMousePosition (target.localPointToGlobal (local).roundToInt());
        moveMouse (target, local);
        flushMessages();
    };

    pointAt (roll(), columnPoint (8));
    EXPECT_FALSE (button->looksHovered());

    pointAt (*button, button->getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (button->looksHovered());

    setParameter (ParamIds::arpArrangerEnabled, 0.0f);
    flushMessages();
    ASSERT_FALSE (button->isEnabled());
    EXPECT_FALSE (button->looksHovered());
}

// The highlight is drawn from the playhead step. A render redraws the whole
// roll, the highlight on the step of that moment with it; when the playhead
// moves on before the next timer pass, that step must still be cleared.
TEST_F (ArrangerState, ThePlayheadLeavingTheFirstStepAfterARenderClearsItsHighlight)
{
    const auto& g = roll().getGeometry();
    const auto firstStep = juce::Rectangle<float> (g.columnX (0), g.getGrid().getY(), g.getColumnWidth(),
                                                   g.getGrid().getHeight())
                               .expanded (3.0f)
                               .getSmallestIntegerContainer();
    RepaintRecorder recorder (roll());

    ASSERT_TRUE (playUntilThePlayheadRuns());
    ASSERT_EQ (processor->getEditorContext().playback.getPlayheadStep(), 0);
    song().markPreviewDirty();
    processor->refreshPreview();
    recorder.clear();
    ASSERT_TRUE (pumpUntil ([&] { return recorder.covered (roll().getLocalBounds()); }, 1000));

    for (int i = 0; i < 200 && processor->getEditorContext().playback.getPlayheadStep() == 0; ++i)
        playBlocks (1);
    ASSERT_EQ (processor->getEditorContext().playback.getPlayheadStep(), 1);

    recorder.clear();
    EXPECT_TRUE (pumpUntil ([&] { return recorder.covered (firstStep); }, 1000));
}
