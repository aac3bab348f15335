#pragma once

#include "editor/arranger/ArpRollView.h"

// "Drag MIDI": a drag of more than 4 pixels exports the shown pattern and
// starts an operating-system drag of the file; a click only shows a hint.
class ArpRollView::MidiDragButton final : public juce::Component
{
public:
    static constexpr int dragThreshold = 4;

    MidiDragButton();

    // Once per drag gesture, when it passes the threshold.
    std::function<void()> onDragStarted;
    // A press released over the button without a drag.
    std::function<void()> onClickedWithoutDrag;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Drawn in the hover colour: under the pointer and enabled.
    bool looksHovered() const { return isMouseOver() && isEnabled(); }

private:
    bool dragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDragButton)
};
