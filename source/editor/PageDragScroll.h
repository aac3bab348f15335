#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Scrolls a page up and down when a drag starts on its background or a
// card's empty space, whatever the input: JUCE reports a finger on a Linux
// touch screen as a mouse, and a mouse user has no other way than the thin
// scroll bar. A drag that starts on a control edits it instead.
class PageDragScroll final : private juce::MouseListener
{
public:
    explicit PageDragScroll (juce::Viewport& viewport);
    ~PageDragScroll() override;

    // Whether a press on this component, inside the page, lands on no
    // control.
    static bool isBackground (const juce::Component& pressed, const juce::Component& page);

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Point<float> inViewport (const juce::MouseEvent&) const;

    juce::Viewport& viewport;
    bool scrolling = false;
    int startViewY = 0;
    float startY = 0.0f;
};
