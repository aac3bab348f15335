#pragma once

#include "editor/arp/ArpTabLayout.h"
#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/ParameterBinding.h"
#include "editor/widgets/StepperControl.h"
#include "generators/EditFeedback.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class EditorServices;
struct EditorContext;

// The row above the grid: its Length, Follow, and the Shift, Reverse and
// Clear tools. Spans the tab and places its controls by the tab's layout.
class GridToolRow final : public juce::Component
{
public:
    GridToolRow (EditorServices& services, const ArpTabLayout& layout);

    // After Shift, Reverse or Clear has edited the grid.
    std::function<void (const EditFeedback&)> onGridEdit;
    std::function<void()> onLengthChange;
    std::function<void()> onFollowChange;

    void layOut();
    void applyTheme();
    void showFollow (bool follow);

    StepperControl& getLengthStepper() noexcept { return lengthStepper; }
    juce::ToggleButton& getFollowToggle() noexcept { return followToggle; }

private:
    void addGridTool (juce::TextButton& button, const juce::String& title,
                      const juce::String& key, std::function<EditFeedback()> edit);

    EditorServices& services;
    EditorContext& context;
    const ArpTabLayout& layout;

    juce::Label lengthLabel, followLabel;
    StepperControl lengthStepper;
    FilledToggleButton followToggle;
    juce::TextButton shiftLeftButton { "<" }, shiftRightButton { ">" },
        reverseButton { "Reverse" }, clearButton { "Clear" };

    std::unique_ptr<ParameterBinding> lengthAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridToolRow)
};
