#include "EditorFixture.h"

#include "editor/widgets/InlineDialog.h"
#include "editor/widgets/StepperControl.h"

#include <vector>

namespace
{
class InlineDialogs : public EditorFixture
{
protected:
    InlineDialog& openDialog (std::initializer_list<std::pair<const char*, int>> buttons)
    {
        auto& dialog = editor->showInlineDialog ("Save Preset", "Name for the preset:");

        for (const auto& [text, result] : buttons)
            dialog.addButton (text, result);

        dialog.onResult = [this] (int result, InlineDialog* d) {
            results.push_back (result);
            d->close();
        };
        return dialog;
    }

    std::vector<int> results;
};

class Steppers : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        stepper.setRange (0.0, 12.0, 1.0);
        stepper.setBounds (100, 300, 120, 25);
        view().addAndMakeVisible (stepper);
        stepper.onChange = [this] (double v) {
            values.push_back (v);
            intervals.push_back (stepper.getRepeatInterval());
        };
    }

    void TearDown() override
    {
        view().removeChildComponent (&stepper);
        EditorFixture::TearDown();
    }

    StepperControl stepper;
    std::vector<double> values;
    std::vector<int> intervals;
};
} // namespace

TEST_F (InlineDialogs, OneButtonIsCentredSeveralSitAtTheRightInOrder)
{
    auto& single = openDialog ({ { "OK", 1 } });
    const auto card = single.getCardBounds();
    EXPECT_EQ (single.getButton (1)->getBounds(), juce::Rectangle<int> (card.getCentreX() - 40, card.getBottom() - 44, 80, 28));
    single.close();

    auto& pair = openDialog ({ { "OK", 1 }, { "Cancel", 0 } });
    const auto pairCard = pair.getCardBounds();
    EXPECT_EQ (pair.getButton (0)->getRight(), pairCard.getRight() - 16);
    EXPECT_EQ (pair.getButton (1)->getX(), pair.getButton (0)->getX() - 90);
}

TEST_F (InlineDialogs, CoverTheWindowAndScaleWithIt)
{
    auto& dialog = openDialog ({ { "OK", 1 } });
    EXPECT_EQ (dialog.getParentComponent(), editor.get());
    const auto shown = dialog.getBoundsInParent();
    EXPECT_TRUE (shown.contains (editor->getLocalBounds())) << shown.toString();
    EXPECT_LE (shown.getWidth(), editor->getWidth() + 2);
    EXPECT_EQ (dialog.getCardBounds().getWidth(), 390);
}

TEST_F (InlineDialogs, EscapeAClickOutsideAndCancelAllEndWithZero)
{
    openDialog ({ { "OK", 1 }, { "Cancel", 0 } }).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

    auto& second = openDialog ({ { "OK", 1 }, { "Cancel", 0 } });
    click (second, { 3.0f, 3.0f });

    auto& third = openDialog ({ { "OK", 1 }, { "Cancel", 0 } });
    click (*third.getButton (0));

    auto& fourth = openDialog ({ { "OK", 1 }, { "Cancel", 0 } });
    click (fourth, fourth.getCardBounds().getCentre().toFloat());

    EXPECT_EQ (results, (std::vector<int> { 0, 0, 0 }));
    EXPECT_TRUE (editor->hasOpenDialog());
}

TEST_F (InlineDialogs, ReturnInAFieldActsAsTheFirstButton)
{
    auto& dialog = openDialog ({ { "Save As", 1 }, { "Cancel", 0 } });
    dialog.addTextEditor ("name", "Bright", "Preset name:");
    EXPECT_EQ (dialog.getText ("name"), "Bright");
    EXPECT_EQ (dialog.getText ("missing"), "");

    dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (results, (std::vector<int> { 1 }));
    flushMessages();
    EXPECT_FALSE (editor->hasOpenDialog());
}

TEST_F (Steppers, HoldingPlusRepeatsFasterDownTo30MsAndStopsAtTheMaximum)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    press (stepper.getIncrementButton(), { 5.0f, 5.0f });
    ASSERT_EQ (values.size(), 1u);

    // Generous limits: a loaded machine (a sanitizer run beside others)
    // delays the timer, and the waits end as soon as the values are in.
    pumpUntil ([&] { return values.size() >= 2; }, 5000);
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 390.0);

    pumpUntil ([&] { return values.size() >= 12; }, 15000);
    flushMessages();
    release (stepper.getIncrementButton(), { 5.0f, 5.0f });

    EXPECT_EQ (values.size(), 12u);
    EXPECT_DOUBLE_EQ (stepper.getValue(), 12.0);

    // The wait in force as each value arrived: the press, then every repeat.
    const std::vector<int> expected { 400, 400, 280, 196, 137, 95, 66, 46, 32, 30, 30, 30 };
    EXPECT_EQ (intervals, expected);
}

TEST_F (Steppers, DraggingTheLabelTwentyPixelsUpRaisesTenSteps)
{
    stepper.setValue (1.0, false);
    auto& label = stepper.getValueLabel();
    press (label, { 30.0f, 12.0f });
    drag (label, { 30.0f, 2.0f });
    drag (label, { 30.0f, -8.0f });
    release (label, { 30.0f, -8.0f });

    EXPECT_DOUBLE_EQ (stepper.getValue(), 11.0);
}

TEST_F (Steppers, FormatsAndLimitsWithoutNotifying)
{
    stepper.setFormatter ([] (double v) { return juce::String (v, 0) + " bars"; });
    stepper.setValue (40.0, false);
    EXPECT_EQ (stepper.getValueText(), "12 bars");
    stepper.setRange (0.0, 4.0, 1.0);
    EXPECT_DOUBLE_EQ (stepper.getValue(), 4.0);
    EXPECT_TRUE (values.empty());
}

TEST_F (InlineDialogs, ClosingTheWindowWithADialogOpenFreesIt)
{
    juce::Component::SafePointer<InlineDialog> dialog (&openDialog ({ { "OK", 1 } }));
    closeEditor();
    EXPECT_EQ (dialog, nullptr);
}
