#pragma once

#include "editor/scale/ScaleEditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;

// The pop-up in which the twelve notes above the root are switched in and
// out of the scale. Any edit stores the result as the custom scale and
// switches `scale` to "Custom"; the root always stays in. Covers the whole
// main view and draws its card under the scale menu. Message thread.
class ScaleEditorPanel final : public juce::Component
{
public:
    explicit ScaleEditorPanel (EditorServices& services);
    ~ScaleEditorPanel() override;

    // Escape, Return and a press outside the card; the owner removes the
    // panel and deletes it later.
    std::function<void()> onClose;

    // One pass of the window's timer: host automation and presets may
    // change the scale while the panel is open.
    void tick();

    // The scale menu's bounds in this component and the lowest y the card
    // may reach.
    void setAnchor (juce::Rectangle<int> anchorBounds, int maximumBottom);

    const ScaleEditorLayout& getLayout() const noexcept { return layout; }
    int getHoveredCell() const noexcept { return hoveredCell; }

    // "Major, 7 notes".
    juce::String getTitleText() const;
    // The note names of the cells from the root upward.
    juce::String getCellLabel (int cell) const;
    // 1 for the root, counting the in-scale cells upward; 0 when the cell
    // is not in the scale.
    int getDegreeNumber (int cell) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    struct Shown
    {
        int scaleIndex = 0, mask = 1, rootPitchClass = 0;
        bool operator!= (const Shown& other) const noexcept
        {
            return scaleIndex != other.scaleIndex || mask != other.mask || rootPitchClass != other.rootPitchClass;
        }
    };

    Shown readShown() const;
    void toggle (int cell);
    void setHoveredCell (int cell);
    void paintCell (juce::Graphics&, int cell, int degree) const;

    EditorServices& services;
    juce::Rectangle<int> anchor;
    int maxBottom = 0;
    ScaleEditorLayout layout;
    int hoveredCell = -1;
    Shown lastPainted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleEditorPanel)
};
