#pragma once

#include "editor/arp/ArpTabLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The buttons that page a narrow grid through its steps, eight at a time.
// Spans the tab and places its buttons by the tab's layout; hidden where the
// whole grid shows.
class GridPageButtons final : public juce::Component
{
public:
    explicit GridPageButtons (const ArpTabLayout& layout);

    // A click has picked that page; the tab's next layout shows it.
    std::function<void (int page)> onPageChange;

    // Places the buttons and marks the page the layout shows.
    void layOut();
    // The shown page's button in the accent colour, as the pencil when on.
    void applyTheme();

    juce::TextButton& getButton (int page) noexcept { return buttons[(size_t) page]; }

private:
    const ArpTabLayout& layout;
    std::array<juce::TextButton, ArpTabLayout::pageCount> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPageButtons)
};
