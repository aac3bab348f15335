#include "EditorFixture.h"
#include "editor/presets/PresetPanel.h"
#include "editor/scale/ScaleEditorPanel.h"
#include "model/ParameterIds.h"

#include <cmath>
#include <vector>

namespace
{
// About the size of a fingertip, in the screen's pixels.
constexpr int minimumTouchSize = 44;

// What a finger presses: buttons, menus, sliders and steppers (a stepper
// as one control), each showing.
void collectControls (juce::Component& parent, std::vector<juce::Component*>& controls)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isShowing())
            continue;

        // A stepper's buttons are its controls (found below); a scroll bar
        // only shows where the page is, which a drag anywhere scrolls.
        const auto pressable = dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::ComboBox*> (child) != nullptr
                               || dynamic_cast<juce::Slider*> (child) != nullptr;

        if (pressable && dynamic_cast<juce::ScrollBar*> (child->getParentComponent()) == nullptr)
            controls.push_back (child);

        if (dynamic_cast<juce::ComboBox*> (child) == nullptr)
            collectControls (*child, controls);
    }
}

juce::String describe (const juce::Component& control)
{
    // The title comes first, then a button's text, then the component name, so a failure message
    // can point to the control.
    auto name = control.getTitle();

    if (auto* button = dynamic_cast<const juce::Button*> (&control); button != nullptr && name.isEmpty())
        name = button->getButtonText();

    return name.isNotEmpty() ? name : control.getName();
}
} // namespace

// The window laid out for a touch screen, as the standalone app does it
// from PONDWALKER_LAYOUT: a phone's 720 x 1520 pixels unless a test says.
class TouchLayout : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->setLayoutMode (LayoutMode::parse (layoutName(), {}));
        flushMessages();
    }

    virtual const char* layoutName() const { return "phone"; }

    // A point of the component in the editor's coordinates, where the
    // editor's mouse events are sent.
    juce::Point<float> startOnScreen (juce::Component& component, juce::Point<float> local)
    {
        return editor->getLocalPoint (&component, local);
    }

    static juce::Slider* findSlider (juce::Component& parent, const juce::String& title)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && slider->getTitle() == title)
                return slider;

            if (auto* found = findSlider (*child, title))
                return found;
        }

        return nullptr;
    }

    // The view's logical pixels to the screen's; uniform.
    double scale() { return std::sqrt (editor->getLayoutTransform().getDeterminant()); }

    juce::Rectangle<int> onScreen (juce::Component& component)
    {
        // Rounds outward to whole pixels: an area from 10.4 to 53.9 becomes 10 to 54, which is 44
        // wide. Neighbours that meet at a fraction of a pixel would therefore count as
        // overlapping.
        return editor->getLocalArea (&component, component.getLocalBounds().toFloat()).getSmallestIntegerContainer();
    }

    void selectTab (int index)
    {
        view().getTabs().setCurrentTabIndex (index);
        flushMessages();
    }

    // Every control of the shown tab and the header, scrolled through the page.
    std::vector<juce::Component*> shownControls()
    {
        std::vector<juce::Component*> controls;
        auto& tabs = view().getTabs();
        collectControls (view().getHeader(), controls);
        collectControls (tabs, controls);
        return controls;
    }

    void expectEveryControlUsable (const juce::String& screen, int minimumSize = minimumTouchSize)
    {
        const auto controls = shownControls();
        ASSERT_GT (controls.size(), 10u) << screen;

        for (auto* control : controls)
        {
            const auto bounds = onScreen (*control);
            const auto name = describe (*control);
            EXPECT_GE (bounds.getX(), 0) << screen << ": " << name << " starts left of the screen";
            EXPECT_LE (bounds.getRight(), editor->getWidth()) << screen << ": " << name << " ends right of the screen";
            EXPECT_GE (bounds.getWidth(), minimumSize) << screen << ": " << name << " is too narrow to touch";
            EXPECT_GE (bounds.getHeight(), minimumSize) << screen << ": " << name << " is too low to touch";

            // A linear slider is moved by its thumb.
            if (auto* slider = dynamic_cast<juce::Slider*> (control); slider != nullptr && ! slider->isRotary())
                EXPECT_GE (slider->getLookAndFeel().getSliderThumbRadius (*slider) * scale(), minimumSize - 0.5)
                    << screen << ": " << name << "'s thumb is too small to touch";
        }

        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (! controls[i]->isParentOf (controls[j]) && ! controls[j]->isParentOf (controls[i]))
                    EXPECT_FALSE (onScreen (*controls[i]).intersects (onScreen (*controls[j])))
                        << screen << ": " << describe (*controls[i]) << " overlaps " << describe (*controls[j]);
    }
};

using PhoneLayout = TouchLayout;

TEST_F (PhoneLayout, EveryTabIsOneColumnOfTouchSizedControlsThatScrollsOnlyUpAndDown)
{
    ASSERT_EQ (editor->getWidth(), 720);

    for (const auto [expanded, ties] : { std::pair { false, false }, std::pair { true, true } })
    {
        setParameter (ParamIds::arpComplex, expanded ? 1.0f : 0.0f);
        setParameter (ParamIds::arpTies, ties ? 1.0f : 0.0f);
        flushMessages();

        for (int tab = 0; tab < view().getTabs().getNumTabs(); ++tab)
        {
            selectTab (tab);
            const auto screen = view().getTabs().getTabNames()[tab] + (expanded ? " expanded with ties" : "");
            // Nothing sideways to scroll to: the page is as wide as its view.
            auto* page = view().getTabs().getCurrentContentComponent();
            ASSERT_NE (page, nullptr);
            EXPECT_LE (onScreen (*page).getRight(), editor->getWidth()) << screen;
            expectEveryControlUsable (screen);
        }
    }
}

TEST_F (PhoneLayout, AMouseDragOnThePageBackgroundScrollsItAndOneOnAControlEditsIt)
{
    selectTab (0);
    auto& page = *view().getTabs().getCurrentContentComponent();
    auto& viewport = view().getPageViewport();
    ASSERT_EQ (viewport.getViewPositionY(), 0);

    // Left of the cards, level with the top of the grid's card: no control.
    const juce::Point<float> start { 3.0f, 300.0f };
    ASSERT_EQ (page.getComponentAt (start.toInt()), &page);

    // In the window's pixels: the page moves under the pointer as a hand
    // drags it up, 150 pixels in steps.
    const auto from = startOnScreen (page, start);
    press (page, start);

    for (int step = 1; step <= 10; ++step)
        drag (*editor, from - juce::Point<float> (0.0f, 15.0f * (float) step));

    release (*editor, from - juce::Point<float> (0.0f, 150.0f));
    EXPECT_NEAR (viewport.getViewPositionY(), 150.0 / scale(), 2.0) << "scrolled by the drag";
    const auto scrolled = viewport.getViewPositionY();

    // A drag on the Swing slider moves Swing, not the page.
    auto* swing = findSlider (page, "Swing");
    ASSERT_NE (swing, nullptr);
    const auto centre = swing->getLocalBounds().toFloat().getCentre();
    press (*swing, centre.withX (4.0f));
    drag (*swing, centre.withX (4.0f) + juce::Point<float> (40.0f, 30.0f));
    release (*swing, centre.withX (4.0f) + juce::Point<float> (40.0f, 30.0f));
    EXPECT_EQ (viewport.getViewPositionY(), scrolled);
    EXPECT_GT (processor->getEditorContext().song.plainValue (ParamIds::arpSwing), 0.0f);
}

TEST_F (PhoneLayout, TheGridShowsEightStepsAPageAndItsButtonsTurnThePage)
{
    selectTab (0);
    auto* tab = dynamic_cast<ArpTab*> (view().getTabs().getTabContentComponent (0));
    ASSERT_NE (tab, nullptr);

    // Looks at what is showing at the moment of the call, so the same lambda serves before and
    // after a page turn. Columns count from 0, the returned steps from 1.
    const auto shownSteps = [tab] {
        juce::Array<int> steps;

        for (int column = 0; column < gridColumns; ++column)
            if (tab->getCell (GridRow::step, column).isShowing())
                steps.add (column + 1);

        return steps;
    };

    EXPECT_EQ (shownSteps(), juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8 }));

    // Page buttons count from 0, so this one turns to steps 9 to 16.
    click (tab->getPageButton (1));
    EXPECT_EQ (shownSteps(), juce::Array<int> ({ 9, 10, 11, 12, 13, 14, 15, 16 }));
    EXPECT_TRUE (tab->getPageButton (1).getToggleState());

    // The second page's cells sit where the first page's were.
    EXPECT_EQ (onScreen (tab->getCell (GridRow::step, 8)).getX(), onScreen (tab->getLaneCell (8)).getX());
    // Column 8 is step 9. The click proves that the cell takes the pointer on the second page and
    // is not merely drawn there.
    click (tab->getCell (GridRow::step, 8));
    EXPECT_TRUE (infoText().contains ("step 9")) << infoText();

    click (tab->getPageButton (0));
    EXPECT_EQ (shownSteps(), juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8 }));
}

TEST_F (PhoneLayout, ThePresetPanelAndTheScaleEditorSpanTheScreenUnderTheHeader)
{
    const auto viewWidth = view().getWidth();
    const auto headerBottom = view().getHeader().getBottom();

    view().openPresetPanel();
    auto* presets = findChild<PresetPanel> (view());
    ASSERT_NE (presets, nullptr);
    const auto card = presets->getLayout().card;
    EXPECT_GE (card.getX(), 0);
    EXPECT_LE (card.getRight(), viewWidth);
    EXPECT_GE (card.getWidth(), viewWidth - 24);
    EXPECT_GE (card.getY(), headerBottom - 60) << "under the preset row";
    EXPECT_LE (card.getBottom(), view().getHeight());
    EXPECT_GE (onScreen (presets->getList()).getWidth(), 600);
    EXPECT_GE ((double) presets->getList().getRowHeight() * scale(), minimumTouchSize);
    view().closePresetPanel (-1);
    flushMessages();

    view().openScaleEditor();
    auto* scaleEditor = findChild<ScaleEditorPanel> (view());
    ASSERT_NE (scaleEditor, nullptr);
    const auto& layout = scaleEditor->getLayout();
    EXPECT_GE (layout.panel.getY(), headerBottom) << "clear of the header's controls";
    EXPECT_GE (layout.panel.getX(), 0);
    EXPECT_LE (layout.panel.getRight(), viewWidth);

    for (int cell = 0; cell < ScaleEditorLayout::cellCount; ++cell)
    {
        const auto bounds = layout.cellBounds (cell);
        EXPECT_TRUE (layout.panel.contains (bounds)) << cell;
        EXPECT_GE ((double) bounds.getWidth() * scale(), minimumTouchSize) << cell;
    }
}

class TabletLayout : public TouchLayout
{
protected:
    const char* layoutName() const override { return "tablet"; }
};

TEST_F (TabletLayout, IsOneWiderColumnOfTouchSizedControlsWithNoEmptyBand)
{
    ASSERT_EQ (editor->getWidth(), 1200);
    ASSERT_EQ (editor->getHeight(), 1600);
    EXPECT_GT (view().getWidth(), LayoutMode::phoneViewWidth) << "a wider column than a phone's";

    auto& viewport = view().getPageViewport();

    for (int tab = 0; tab < view().getTabs().getNumTabs(); ++tab)
    {
        selectTab (tab);
        const auto screen = view().getTabs().getTabNames()[tab];
        expectEveryControlUsable (screen);

        // The page reaches the info bar: it fills the view or scrolls.
        EXPECT_GE (view().getTabs().getHeight(), viewport.getViewHeight()) << screen;
        EXPECT_EQ (viewport.getBottom(), view().getInfoBar().getY()) << screen;
    }
}
