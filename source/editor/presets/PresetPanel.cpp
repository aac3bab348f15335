#include "editor/presets/PresetPanel.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/TextWidth.h"

#include <cmath>

namespace
{
// A row's text inset on either side.
constexpr int rowTextInset = 8;

juce::Font rowFont (bool isCurrent)
{
    return PwkLookAndFeel::uiFont (Metrics::textHeight, isCurrent ? juce::Font::bold : juce::Font::plain);
}
} // namespace

PresetPanel::PresetPanel (const std::vector<PresetEntry>& entries, int factoryCount, int current, bool showUserTab)
    : currentIndex (current)
{
    for (size_t i = 0; i < entries.size(); ++i)
        ((int) i < factoryCount ? systemItems : userItems).push_back ({ entries[i].name, (int) i });

    // Measured bold, as the current row is drawn, with room for the scroll bar.
    auto widestName = 0.0f;

    for (const auto& entry : entries)
        widestName = juce::jmax (widestName, textWidth (rowFont (true), entry.name));

    rowWidth = (int) std::ceil (widestName) + 2 * rowTextInset + list.getViewport()->getScrollBarThickness();

    setWantsKeyboardFocus (true);
    setTitle ("Presets");

    systemButton.setTitle ("System");
    systemButton.setHelpText ("The presets that come with Pondwalker.");
    userButton.setTitle ("User");
    userButton.setHelpText ("The presets you saved.");
    systemButton.onClick = [this] { setTab (false); };
    userButton.onClick = [this] { setTab (true); };

    list.setTitle ("Presets");
    list.setOutlineThickness (0);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);

    addAndMakeVisible (systemButton);
    addAndMakeVisible (userButton);
    addAndMakeVisible (list);

    setTab (showUserTab);
}

PresetPanel::~PresetPanel()
{
    list.setModel (nullptr);
}

void PresetPanel::setAnchor (juce::Rectangle<int> anchorBounds, int maximumBottom)
{
    anchor = anchorBounds;
    maxBottom = maximumBottom;
    resized();
}

void PresetPanel::setTab (bool user)
{
    showingUser = user;
    applyTheme();
    list.updateContent();

    const auto& items = shownItems();
    auto currentRow = -1;

    for (size_t row = 0; row < items.size(); ++row)
        if (items[row].index == currentIndex)
            currentRow = (int) row;

    if (currentRow >= 0)
        list.selectRow (currentRow, true, true);
    else
        list.deselectAllRows();

    resized();
    repaint();

    if (onTab != nullptr)
        onTab (user);
}

void PresetPanel::applyTheme()
{
    const auto& p = ThemePalette::of (*this);

    for (auto* button : { &systemButton, &userButton })
    {
        // The fills alone differ too little in the dark theme: the active tab
        // also takes the accent for its outline and text.
        const auto active = (button == &userButton) == showingUser;
        const auto text = active ? p.accent : p.text.withAlpha (0.75f);
        button->setColour (juce::TextButton::buttonColourId, active ? p.inset : p.panel);
        button->setColour (juce::ComboBox::outlineColourId, active ? p.accent : p.outline);
        button->setColour (juce::TextButton::textColourOffId, text);
        button->setColour (juce::TextButton::textColourOnId, text);
    }

    repaint();
}

void PresetPanel::resized()
{
    const auto& items = shownItems();
    // A phone's panel reaches down to the view's bottom.
    const auto sheet = getWidth() < Metrics::narrowWidth;
    const auto heightOfRow = sheet ? PresetPanelLayout::touchRowHeight : PresetPanelLayout::rowHeight;
    layout = sheet ? PresetPanelLayout::sheet (getWidth(), anchor, (int) items.size(), getHeight() - PresetPanelLayout::leftMargin)
                   : PresetPanelLayout::compute (anchor, (int) items.size(), rowWidth, maxBottom);
    list.setRowHeight (heightOfRow);
    systemButton.setBounds (layout.systemTab);
    userButton.setBounds (layout.userTab);
    list.setBounds (layout.list);

    for (size_t row = 0; row < items.size(); ++row)
    {
        if (items[row].index == currentIndex)
        {
            list.getViewport()->setViewPosition (
                0, PresetPanelLayout::centredScrollY ((int) row, (int) items.size(), layout.list.getHeight(), heightOfRow));
            break;
        }
    }
}

void PresetPanel::paint (juce::Graphics& g)
{
    const auto& p = ThemePalette::of (*this);
    const auto card = layout.card.toFloat();
    g.setColour (p.panel);
    g.fillRoundedRectangle (card, Metrics::panelCorner);
    g.setColour (p.border);
    g.drawRoundedRectangle (card.reduced (0.5f), Metrics::panelCorner, 1.0f);

    if (shownItems().empty())
    {
        g.setColour (p.hintText());
        g.setFont (PwkLookAndFeel::uiFont (Metrics::textHeight));
        g.drawText (emptyUserText, layout.list, juce::Justification::centred, true);
    }
}

int PresetPanel::getNumRows()
{
    return (int) shownItems().size();
}

void PresetPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    const auto& items = shownItems();

    if (! juce::isPositiveAndBelow (row, (int) items.size()))
        return;

    const auto& p = ThemePalette::of (*this);
    const auto isCurrent = isCurrentRow (row);

    if (rowIsSelected)
    {
        g.setColour (p.inset);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, Metrics::tileCorner);
    }

    g.setColour (isCurrent ? p.accent : p.text);
    g.setFont (rowFont (isCurrent));
    g.drawText (items[(size_t) row].name, rowTextInset, 0, width - 2 * rowTextInset, height, juce::Justification::centredLeft, true);
}

bool PresetPanel::isCurrentRow (int row) const noexcept
{
    const auto& items = shownItems();
    return juce::isPositiveAndBelow (row, (int) items.size()) && items[(size_t) row].index == currentIndex;
}

void PresetPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    returnKeyPressed (row);
}

void PresetPanel::returnKeyPressed (int row)
{
    const auto& items = shownItems();

    if (juce::isPositiveAndBelow (row, (int) items.size()) && onSelect != nullptr)
        onSelect (items[(size_t) row].index);
}

void PresetPanel::close()
{
    if (onClose != nullptr)
        onClose();
}

void PresetPanel::mouseDown (const juce::MouseEvent& event)
{
    if (! layout.card.contains (event.getPosition()))
        close();
}

bool PresetPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }

    if (key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey)
    {
        setTab (key == juce::KeyPress::rightKey);
        return true;
    }

    return false;
}
