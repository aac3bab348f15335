#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A numeric value with "-" and "+" buttons that repeat while held (400 ms,
// then faster, never under 30 ms) and a value label that drags: two pixels
// make one step, up increases.
class StepperControl final : public juce::Component, private juce::Timer
{
public:
    StepperControl();
    ~StepperControl() override;

    std::function<void (double)> onChange;
    std::function<void()> onRelease;

    // Brings the value into the range without calling onChange.
    void setRange (double minimum, double maximum, double step);
    void setValue (double newValue, bool notify);
    double getValue() const noexcept { return value; }

    void setFormat (const juce::String& printfFormat);
    void setFormatter (std::function<juce::String (double)> formatter);
    void applyTheme();

    juce::String getValueText() const { return valueLabel.getText(); }
    juce::TextButton& getDecrementButton() noexcept { return minusButton; }
    juce::TextButton& getIncrementButton() noexcept { return plusButton; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }

    // The current auto-repeat interval in ms, 0 when not repeating.
    int getRepeatInterval() const noexcept { return direction == 0 ? 0 : repeatInterval; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // A stepper made before it was put in a window (a marker line) takes the
    // window's theme once it is there.
    void parentHierarchyChanged() override { applyTheme(); }
    void lookAndFeelChanged() override { applyTheme(); }

private:
    void timerCallback() override;
    void stepBy (int stepDirection);
    void refreshLabel();
    int buttonSize() const noexcept;

    juce::TextButton minusButton { "-" }, plusButton { "+" };
    juce::Label valueLabel;

    double value = 0.0, minimum = 0.0, maximum = 100.0, step = 1.0;
    juce::String format { "%.0f" };
    std::function<juce::String (double)> formatter;

    int direction = 0;
    int repeatInterval = 400;
    double nextRepeatDueMs = 0.0;
    double dragStartValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepperControl)
};
