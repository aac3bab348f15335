#include "editor/PageDragScroll.h"

#include "editor/arp/CcCellButton.h"
#include "editor/arp/StepGrid.h"
#include "editor/widgets/StepperControl.h"

PageDragScroll::PageDragScroll (juce::Viewport& viewportToScroll)
    : viewport (viewportToScroll)
{
    // JUCE's own drag scrolling would scroll from the controls too.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    viewport.addMouseListener (this, true);
}

PageDragScroll::~PageDragScroll() { viewport.removeMouseListener (this); }

bool PageDragScroll::isBackground (const juce::Component& pressed, const juce::Component& page)
{
    for (auto* c = &pressed; c != nullptr && c != &page; c = c->getParentComponent())
    {
        const auto isControl = dynamic_cast<const juce::Button*> (c) != nullptr || dynamic_cast<const juce::ComboBox*> (c) != nullptr
                               || dynamic_cast<const juce::Slider*> (c) != nullptr || dynamic_cast<const juce::TextEditor*> (c) != nullptr
                               || dynamic_cast<const juce::ScrollBar*> (c) != nullptr || dynamic_cast<const juce::ListBox*> (c) != nullptr
                               || dynamic_cast<const StepperControl*> (c) != nullptr || dynamic_cast<const StepGrid*> (c) != nullptr
                               || dynamic_cast<const CcCellButton*> (c) != nullptr;

        if (isControl)
            return false;
    }

    return true;
}

juce::Point<float> PageDragScroll::inViewport (const juce::MouseEvent& event) const
{
    // The viewport stays put while its content moves under the pointer.
    return viewport.getLocalPoint (nullptr, event.getScreenPosition()).toFloat();
}

void PageDragScroll::mouseDown (const juce::MouseEvent& event)
{
    scrolling = event.eventComponent != nullptr && isBackground (*event.eventComponent, viewport);

    if (scrolling)
    {
        startViewY = viewport.getViewPositionY();
        startY = inViewport (event).y;
    }
}

void PageDragScroll::mouseDrag (const juce::MouseEvent& event)
{
    if (scrolling)
        viewport.setViewPosition (viewport.getViewPositionX(), startViewY - juce::roundToInt (inViewport (event).y - startY));
}

void PageDragScroll::mouseUp (const juce::MouseEvent&) { scrolling = false; }
