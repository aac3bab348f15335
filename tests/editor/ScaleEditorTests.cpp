#include "EditorFixture.h"

#include "editor/scale/ScaleEditorPanel.h"
#include "engine/Scales.h"
#include "model/ParameterIds.h"

#include <set>

namespace
{
struct LayoutCase
{
    int viewWidth;
    juce::Rectangle<int> anchor;
    int maxBottom;
    int columns;
    juce::Rectangle<int> panel;
};

class ScaleEditor : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        setParameter (ParamIds::root, 1.0f); // C
        setParameter (ParamIds::scale, (float) ScaleIndex::major);
        flushMessages();
    }

    ScaleEditorPanel* panel() { return findChild<ScaleEditorPanel> (view()); }

    ScaleEditorPanel& open (int pickedId = HeaderBar::editScaleItemId)
    {
        header().handleScalePick (pickedId);
        flushMessages();
        auto* opened = panel();
        EXPECT_NE (opened, nullptr);
        return *opened;
    }

    void clickCell (int cell)
    {
        auto& p = *panel();
        click (p, p.getLayout().cellBounds (cell).getCentre().toFloat());
    }

    // The history records an edit on the window's next pass once the
    // pointer is quiet.
    void settle()
    {
        flushMessages();
        EXPECT_FALSE (processor->getEditorContext().history.hasPendingEdit());
    }

    int customMask() const { return processor->getEditorContext().song.customScale(); }
    int scaleIndex() const { return processor->getEditorContext().song.intValue (ParamIds::scale); }
};
} // namespace

TEST (ScaleEditorLayout, SitsUnderTheMenuInsideTheViewInOneOrTwoRows)
{
    const juce::Rectangle<int> scaleMenu { 346, 15, 142, 26 };

    const LayoutCase cases[] = {
        // The window's own view: too little room left of the menu's right edge, so at the left margin.
        { 804, scaleMenu, 702, 12, { 8, 45, 496, 84 } },
        // Narrow: two rows of six, right-aligned with the menu.
        { 500, scaleMenu, 702, 6, { 232, 45, 256, 124 } },
        // Wide with room: right-aligned with the menu.
        { 1000, { 700, 15, 200, 26 }, 702, 12, { 404, 45, 496, 84 } },
        // Right-aligned but kept 8 inside the view's right edge.
        { 600, { 300, 15, 298, 26 }, 702, 12, { 96, 45, 496, 84 } },
        // No room below: moved up to end at the maximum bottom.
        { 804, { 346, 650, 142, 26 }, 702, 12, { 8, 618, 496, 84 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = ScaleEditorLayout::compute (c.viewWidth, c.anchor, c.maxBottom);
        EXPECT_EQ (layout.columns, c.columns) << c.viewWidth;
        EXPECT_EQ (layout.panel, c.panel) << c.viewWidth << " " << layout.panel.toString();
        EXPECT_TRUE (layout.panel.contains (layout.cellBounds (11))) << c.viewWidth;
    }
}

TEST (ScaleEditorLayout, FindsTheCellUnderThePointAndNothingInTheGaps)
{
    const auto wide = ScaleEditorLayout::compute (804, { 346, 15, 142, 26 }, 702);
    EXPECT_EQ (wide.cellBounds (0), juce::Rectangle<int> (18, 83, 36, 36));
    EXPECT_EQ (wide.cellAt (wide.cellBounds (7).getCentre()), 7);
    EXPECT_EQ (wide.cellAt (wide.cellBounds (0).getTopRight().translated (1, 0)), -1);
    EXPECT_EQ (wide.cellAt (wide.title.getCentre()), -1);

    const auto narrow = ScaleEditorLayout::compute (500, { 346, 15, 142, 26 }, 702);
    EXPECT_EQ (narrow.cellBounds (6).getX(), narrow.cellBounds (0).getX());
    EXPECT_EQ (narrow.cellBounds (6).getY(), narrow.cellBounds (0).getY() + 40);
    EXPECT_EQ (narrow.cellAt (narrow.cellBounds (11).getCentre()), 11);
}

TEST_F (ScaleEditor, OpensUnderTheScaleMenuWithTheScaleAsTitle)
{
    auto& p = open();
    EXPECT_EQ (p.getBounds(), view().getLocalBounds());
    EXPECT_EQ (p.getLayout().columns, 12);
    EXPECT_EQ (p.getLayout().panel.getY(), header().scaleMenu.getBottom() + 4);
    EXPECT_EQ (p.getTitleText(), "Major, 7 notes");
    EXPECT_TRUE (p.hasKeyboardFocus (true));
}

TEST_F (ScaleEditor, ChoosingCustomInTheMenuOpensItWithoutTheEditScaleMessage)
{
    const auto before = infoText();
    open (HeaderBar::customScaleItemId);
    EXPECT_EQ (infoText(), before);
}

TEST_F (ScaleEditor, TogglingANoteOfMajorStoresTheRestAsCustomAndSwitchesTheMenu)
{
    open();
    clickCell (2); // D out
    EXPECT_EQ (customMask(), scaleMask (ScaleIndex::major) & ~(1 << 2));
    EXPECT_EQ (scaleIndex(), ScaleIndex::custom);
    EXPECT_TRUE (infoText().startsWith ("Custom scale: C E F G A B - ")) << infoText();
    flushMessages();
    EXPECT_EQ (header().scaleMenu.getText(), "Custom");
    EXPECT_EQ (panel()->getTitleText(), "Custom, 6 notes");

    clickCell (1); // C# in
    EXPECT_EQ (customMask(), (scaleMask (ScaleIndex::major) & ~(1 << 2)) | (1 << 1));
    EXPECT_TRUE (infoText().startsWith ("Custom scale: C C# E F G A B")) << infoText();
}

TEST_F (ScaleEditor, EachToggleIsOneUndoStepLabelledWithItsMessage)
{
    open();
    clickCell (2);
    settle();
    clickCell (4);
    settle();

    editor->undo();
    EXPECT_TRUE (infoText().startsWith ("Undo: Custom scale: C F G A B")) << infoText();
    EXPECT_EQ (customMask(), scaleMask (ScaleIndex::major) & ~(1 << 2));

    editor->undo();
    EXPECT_TRUE (infoText().startsWith ("Undo: Custom scale: C E F G A B")) << infoText();
    flushMessages();
    EXPECT_EQ (scaleIndex(), ScaleIndex::major);
}

TEST_F (ScaleEditor, TheRootStaysWhateverIsClicked)
{
    auto& p = open();

    for (int cell = 1; cell < 12; ++cell)
        if ((scaleMask (ScaleIndex::major) & (1 << cell)) != 0)
            clickCell (cell);

    EXPECT_EQ (customMask(), 1);
    EXPECT_EQ (p.getTitleText(), "Custom, 1 note");

    clickCell (0);
    EXPECT_EQ (customMask(), 1);
    EXPECT_TRUE (infoText().startsWith ("Root note - The root is always part of the scale.")) << infoText();
}

TEST_F (ScaleEditor, LabelsAndDegreesFollowTheRoot)
{
    setParameter (ParamIds::root, 3.0f); // D
    auto& p = open();
    EXPECT_EQ (p.getCellLabel (0), "D");
    EXPECT_EQ (p.getCellLabel (11), "C#");
    EXPECT_EQ (p.getDegreeNumber (0), 1);
    EXPECT_EQ (p.getDegreeNumber (1), 0);
    EXPECT_EQ (p.getDegreeNumber (4), 3);
    EXPECT_EQ (p.getDegreeNumber (11), 7);

    clickCell (4); // F#
    EXPECT_TRUE (infoText().startsWith ("Custom scale: D E G A B C#")) << infoText();
}

TEST_F (ScaleEditor, EscapeReturnAndAPressOutsideTheCardClose)
{
    const auto pressOutside = [this] {
        auto& p = *panel();
        click (p, { 400.0f, 500.0f });
    };
    const auto pressOnTheCardBetweenCells = [this] {
        auto& p = *panel();
        click (p, p.getLayout().panel.getBottomRight().toFloat() - juce::Point<float> (3.0f, 3.0f));
    };

    open();
    pressOnTheCardBetweenCells();
    flushMessages();
    ASSERT_NE (panel(), nullptr);
    EXPECT_EQ (customMask(), 0);

    pressOutside();
    flushMessages();
    EXPECT_EQ (panel(), nullptr);

    for (auto key : { juce::KeyPress::escapeKey, juce::KeyPress::returnKey })
    {
        open();
        // The panel takes the keys once the window's own focus has arrived
        // from the display, which a loaded machine may deliver late.
        pumpUntil ([this] { return panel() != nullptr && panel()->hasKeyboardFocus (true); });
        EXPECT_TRUE (pressKey (juce::KeyPress (key)));
        flushMessages();
        EXPECT_EQ (panel(), nullptr) << key;
    }
}

TEST_F (ScaleEditor, HoverFollowsThePointerAndLeavesWithIt)
{
    auto& p = open();
    moveMouse (p, p.getLayout().cellBounds (5).getCentre().toFloat());
    EXPECT_EQ (p.getHoveredCell(), 5);
    moveMouse (p, { 400.0f, 500.0f });
    EXPECT_EQ (p.getHoveredCell(), -1);
}

TEST_F (ScaleEditor, FollowsScaleChangesFromTheHostWhileOpen)
{
    auto& p = open();
    setParameter (ParamIds::scale, (float) ScaleIndex::pentatonicMajor);
    // The panel follows on the window's next tick.
    pumpUntil ([&] { return p.getTitleText() == "Pentatonic Major, 5 notes"; });
    EXPECT_EQ (p.getTitleText(), "Pentatonic Major, 5 notes");
    EXPECT_EQ (p.getDegreeNumber (4), 3);
}

// Once the scale is Custom the menu no longer changes with a toggle: the
// toggle alone must bring the new scale to what plays and what the roll shows.
TEST_F (ScaleEditor, TogglingANoteOfACustomScaleChangesWhatPlays)
{
    auto& song = processor->getEditorContext().song;
    song.editLive ([] (LiveLayer& live) {
        live.cells = {};
        live.cells[GridRow::degree][0] = 2; // the second degree of the scale
    });
    holdNotes ({ 60 });

    const auto secondDegreeClasses = [this]
    {
        processor->refreshPreview();
        std::set<int> classes;

        if (const auto* pattern = processor->getEditorContext().patterns.acquireForView (true))
            for (const auto& note : pattern->notes)
                classes.insert (note.pitch % 12);

        return classes;
    };

    open();
    clickCell (2); // D out: the second degree is E
    flushMessages();
    ASSERT_EQ (scaleIndex(), ScaleIndex::custom);
    EXPECT_EQ (secondDegreeClasses(), std::set<int> { 4 });

    clickCell (3); // D# in: now it is D#
    flushMessages();
    EXPECT_EQ (secondDegreeClasses(), std::set<int> { 3 });
}
