#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One step of a modulation lane: a bar from the bottom of its value range,
// the clear zone at the bottom for an empty step, and in draw view the
// other lane's value as a faint line.
class CcCellButton final : public juce::Component
{
public:
    explicit CcCellButton (int column);

    const int column;

    // Called when a gesture changed the value (-1..127).
    std::function<void (CcCellButton&, int value)> onValueChange;
    // A drag across cells: the press position first, then each new one, in
    // the parent's coordinates.
    std::function<void (juce::Point<float>, bool first)> onLineDraw;

    // Setters repaint only when something changed.
    void setValue (int value);
    void setGhostValue (int value);
    void setActive (bool isActive);
    void setDrawView (bool isDrawView);

    // The value at a local y, applied as a gesture would.
    void setValueFromY (float localY);

    int getValue() const noexcept { return value; }
    bool isActive() const noexcept { return active; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    juce::Point<float> inParent (const juce::MouseEvent&) const;
    float yForValue (int laneValue) const noexcept;
    void paintContent (juce::Graphics&, juce::Rectangle<float> area, float usable,
                       float height) const;

    int value = -1;
    int ghostValue = -1;
    bool active = true;
    bool drawView = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CcCellButton)
};
