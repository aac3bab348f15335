#include "editor/widgets/StepperControl.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"

#include <cstdio>

namespace
{
constexpr int firstRepeatMs = 400;
constexpr int fastestRepeatMs = 30;
} // namespace

StepperControl::StepperControl()
{
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    valueLabel.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    minusButton.setTitle ("Decrease");
    plusButton.setTitle ("Increase");

    for (auto* child : std::initializer_list<juce::Component*> { &minusButton, &valueLabel, &plusButton })
    {
        addAndMakeVisible (*child);
        child->addMouseListener (this, false);
    }

    applyTheme();
    refreshLabel();
}

StepperControl::~StepperControl()
{
    for (auto* child : std::initializer_list<juce::Component*> { &minusButton, &valueLabel, &plusButton })
        child->removeMouseListener (this);
}

void StepperControl::setRange (double newMinimum, double newMaximum, double newStep)
{
    minimum = newMinimum;
    maximum = juce::jmax (newMinimum, newMaximum);
    step = newStep;
    value = juce::jlimit (minimum, maximum, value);
    refreshLabel();
}

void StepperControl::setValue (double newValue, bool notify)
{
    const auto limited = juce::jlimit (minimum, maximum, newValue);

    if (juce::approximatelyEqual (limited, value))
        return;

    value = limited;
    refreshLabel();

    if (notify && onChange != nullptr)
        onChange (value);
}

void StepperControl::setFormat (const juce::String& printfFormat)
{
    format = printfFormat;
    refreshLabel();
}

void StepperControl::setFormatter (std::function<juce::String (double)> newFormatter)
{
    formatter = std::move (newFormatter);
    refreshLabel();
}

void StepperControl::applyTheme()
{
    valueLabel.setColour (juce::Label::textColourId, ThemePalette::of (*this).text);
    repaint();
}

void StepperControl::refreshLabel()
{
    if (formatter != nullptr)
    {
        valueLabel.setText (formatter (value), juce::dontSendNotification);
        return;
    }

    char text[32] {};
    std::snprintf (text, sizeof (text), format.toRawUTF8(), value);
    valueLabel.setText (juce::String::fromUTF8 (text), juce::dontSendNotification);
}

void StepperControl::paint (juce::Graphics& g)
{
    const auto& p = ThemePalette::of (*this);
    const auto b = (float) buttonSize();
    const auto strip = juce::Rectangle<float> (b + 0.5f, 0.5f, (float) getWidth() - 2.0f * b - 1.0f,
                                               (float) getHeight() - 1.0f);

    g.setColour (p.background);
    g.fillRoundedRectangle (strip, Metrics::controlCorner);
    g.setColour (p.outline);
    g.drawRoundedRectangle (strip, Metrics::controlCorner, 1.0f);
}

int StepperControl::buttonSize() const noexcept
{
    // A stepper taller than the desktop's is sized for a finger: square
    // buttons as tall as it is.
    return getHeight() > Metrics::controlHeight ? getHeight() : juce::jmin (getHeight(), 25);
}

void StepperControl::resized()
{
    const auto b = buttonSize();
    minusButton.setBounds (0, 0, b, getHeight());
    plusButton.setBounds (getWidth() - b, 0, b, getHeight());
    valueLabel.setBounds (b, 0, juce::jmax (0, getWidth() - 2 * b), getHeight());
}

void StepperControl::stepBy (int stepDirection)
{
    setValue (value + stepDirection * step, true);
}

void StepperControl::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &minusButton || event.eventComponent == &plusButton)
    {
        direction = event.eventComponent == &minusButton ? -1 : 1;
        stepBy (direction);
        repeatInterval = firstRepeatMs;
        nextRepeatDueMs = juce::Time::getMillisecondCounterHiRes() + repeatInterval;
        startTimer (repeatInterval);
    }
    else if (event.eventComponent == &valueLabel)
    {
        dragStartValue = value;
    }
}

void StepperControl::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent != &valueLabel || step <= 0.0)
        return;

    const auto dy = (double) event.getDistanceFromDragStartY();
    setValue (step * std::round ((dragStartValue - dy * step * 0.5) / step), true);
}

void StepperControl::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == &minusButton || event.eventComponent == &plusButton)
    {
        direction = 0;
        stopTimer();
    }

    if (onRelease != nullptr)
        onRelease();
}

void StepperControl::timerCallback()
{
    if (direction == 0)
    {
        stopTimer();
        return;
    }

    // JUCE's timers may fire a little early when the message thread is
    // busy; a repeat never comes before its time.
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (now < nextRepeatDueMs - 1.0)
    {
        startTimer (juce::jmax (1, juce::roundToInt (nextRepeatDueMs - now)));
        return;
    }

    stepBy (direction);
    repeatInterval = juce::jmax (fastestRepeatMs, (int) (repeatInterval * 0.7));
    nextRepeatDueMs = now + repeatInterval;
    startTimer (repeatInterval);
}
