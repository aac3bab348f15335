#pragma once

#include "editor/theme/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One cell of the step grid. It does not toggle itself: the owner applies
// the click rules and tie drags and sets the value it then shows. Press,
// drag and release report positions in the parent's coordinates.
class GateButton final : public juce::Button
{
public:
    GateButton (int row, int column);

    const int row, column;

    std::function<void (GateButton&)> onCellClick;
    std::function<void (GateButton&, juce::Point<float>)> onPress;
    // Returning true marks the gesture as a drag: no click follows.
    std::function<bool (GateButton&, juce::Point<float>)> onDrag;
    std::function<void (GateButton&)> onRelease;

    // Both repaint only when the value changed.
    void setCellValue (int value);
    void setActive (bool isActive);
    int getCellValue() const noexcept { return cellValue; }
    bool isActive() const noexcept { return active; }

    // The row's colour when lit.
    static juce::Colour litColour (int row, const ThemePalette& palette);
    // The text a lit cell of the row shows for value ("" for none).
    static juce::String cellText (int row, int value);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    using juce::Button::clicked;
    void clicked() override;
    juce::Point<float> inParent (const juce::MouseEvent&) const;

    int cellValue = 0;
    bool active = true;
    bool dragged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GateButton)
};
