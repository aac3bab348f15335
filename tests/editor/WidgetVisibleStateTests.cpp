#include "EditorFixture.h"

#include "editor/widgets/InlineDialog.h"
#include "editor/widgets/StepperControl.h"

#include <vector>

namespace
{
class StepperState : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        stepper.setRange (0.0, 100.0, 1.0);
        stepper.setValue (50.0, false);
        stepper.setBounds (100, 300, 120, 25);
        view().addAndMakeVisible (stepper);
        stepper.onChange = [this] (double v) { values.push_back (v); };
    }

    void TearDown() override
    {
        view().removeChildComponent (&stepper);
        EditorFixture::TearDown();
    }

    StepperControl stepper;
    std::vector<double> values;
};

class DialogOverlay : public EditorFixture
{
};
} // namespace

// The label's drag leaves its start value behind; a move over a held button
// must not take it up again.
TEST_F (StepperState, MovingThePointerWhileHoldingPlusKeepsTheSteppedValue)
{
    auto& label = stepper.getValueLabel();
    press (label, { 30.0f, 12.0f });
    drag (label, { 30.0f, 2.0f });
    release (label, { 30.0f, 2.0f });
    ASSERT_DOUBLE_EQ (stepper.getValue(), 55.0);

    auto& plus = stepper.getIncrementButton();
    press (plus, { 5.0f, 5.0f });
    drag (plus, { 9.0f, 13.0f });
    drag (plus, { 12.0f, 20.0f });
    release (plus, { 12.0f, 20.0f });

    EXPECT_DOUBLE_EQ (stepper.getValue(), 56.0);
    EXPECT_EQ (values.back(), 56.0);
}

// A host may take the window off the screen, resize it and show it again.
TEST_F (DialogOverlay, AnOpenDialogCoversAWindowResizedWhileDetached)
{
    auto& dialog = editor->showInlineDialog ("Save Preset", "Name for the preset:");
    dialog.addButton ("OK", 1);
    dialog.onResult = [] (int, InlineDialog* d) { d->close(); };

    editor->removeFromDesktop();
    editor->setSize (editor->getWidth() * 5 / 4, editor->getHeight() * 5 / 4);
    editor->addToDesktop (0);
    editor->setVisible (true);
    flushMessages();

    // Whole logical pixels, scaled: a few pixels past the edges at most.
    const auto shown = dialog.getBoundsInParent();
    EXPECT_TRUE (shown.contains (editor->getLocalBounds())) << shown.toString();
    EXPECT_LE (shown.getWidth(), editor->getWidth() + 6) << shown.toString();
    EXPECT_LE (shown.getHeight(), editor->getHeight() + 6) << shown.toString();
}
