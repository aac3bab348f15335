#pragma once

#include "editor/presets/PresetPanelLayout.h"
#include "presets/PresetEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The preset box's drop-down: the factory presets on "System", the user's
// own on "User", the current one bold in the accent colour. Covers the
// whole main view and draws its card under the preset row; a press outside
// the card closes it. Message thread.
class PresetPanel final : public juce::Component, private juce::ListBoxModel
{
public:
    struct Item
    {
        juce::String name;
        int index = 0; // in the library's combined list
    };

    // entries: the library's combined list, user entries from factoryCount on.
    PresetPanel (const std::vector<PresetEntry>& entries, int factoryCount, int currentIndex, bool showUserTab);
    ~PresetPanel() override;

    std::function<void (int index)> onSelect;
    std::function<void()> onClose;
    std::function<void (bool user)> onTab;

    // The preset row's bounds in this component and the lowest y the card
    // may reach.
    void setAnchor (juce::Rectangle<int> anchorBounds, int maximumBottom);

    void setTab (bool user);
    bool isShowingUser() const noexcept { return showingUser; }
    const std::vector<Item>& shownItems() const noexcept { return showingUser ? userItems : systemItems; }

    // The tab buttons keep colours of their own; a theme change while the
    // panel is open reaches them as a look-and-feel change.
    void applyTheme();
    void lookAndFeelChanged() override { applyTheme(); }

    const PresetPanelLayout& getLayout() const noexcept { return layout; }
    juce::ListBox& getList() noexcept { return list; }
    juce::TextButton& getSystemButton() noexcept { return systemButton; }
    juce::TextButton& getUserButton() noexcept { return userButton; }

    static constexpr const char* emptyUserText = "No user presets yet";

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Whether a row of the shown tab is the current preset, the one drawn
    // bold in the accent colour.
    bool isCurrentRow (int row) const noexcept;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;

    void close();

    std::vector<Item> systemItems, userItems;
    int currentIndex = -1;
    bool showingUser = false;

    juce::TextButton systemButton { "System" }, userButton { "User" };
    juce::ListBox list { "presets", this };

    juce::Rectangle<int> anchor;
    int maxBottom = 0;
    // What the longest name of either tab needs, so switching tabs keeps the width.
    int rowWidth = 0;
    PresetPanelLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanel)
};
