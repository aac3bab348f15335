#pragma once

#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/ParameterBinding.h"
#include "editor/widgets/SliderAttachment.h"
#include "editor/widgets/SpiceKnob.h"
#include "editor/widgets/StepperControl.h"
#include "editor/widgets/ToggleAttachment.h"
#include "editor/widgets/UndoRedoButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class EditorServices;

// The roll's header: the arranger switch, the spice and the arrangement
// generators, the song's length, the shown page, and undo and redo. Narrower
// than Metrics::narrowWidth, as on a phone, it takes two rows. Message thread.
class RollToolbar final : public juce::Component
{
public:
    explicit RollToolbar (EditorServices& services);
    ~RollToolbar() override;

    static int heightFor (int width) noexcept;

    // The length parameter, in bars, each time it is shown.
    std::function<void (int bars)> onLengthShown;
    // The page the user picked, from 0.
    std::function<void (int page)> onPageChosen;

    // Shows the length parameter's value now, through onLengthShown.
    void showCurrentLength();

    // The pages the song has, from 0, and the one shown.
    void showPages (int pageCount, int page);
    void showPage (int page);

    // The controls that follow the arranger switch.
    void setArrangerControlsEnabled (bool enabled);

    // One pass of the window's timer.
    void refreshUndoRedo() { undoRedo.refreshEnablement(); }

    void resized() override;

    FilledToggleButton& getArrangerSwitch() noexcept { return arrangerSwitch; }
    juce::Slider& getSpiceKnob() noexcept { return spiceKnob; }
    juce::TextButton& getRandomizeButton() noexcept { return randomizeButton; }
    juce::TextButton& getMutateButton() noexcept { return mutateButton; }
    juce::ComboBox& getModeBox() noexcept { return modeBox; }
    juce::ComboBox& getPageBox() noexcept { return pageBox; }
    StepperControl& getLengthStepper() noexcept { return lengthStepper; }

private:
    // The widths in which the two layouts differ.
    struct Sizes
    {
        int arrangerSwitch, arrangerSwitchHeight, arrangerSwitchGap;
        int randomize, mutate, mode;
        int lengthStepper, lengthStepperGap;
    };

    // The switch and the generators from the left edge of the row; returns
    // what is left of it.
    juce::Rectangle<int> layOutGenerators (juce::Rectangle<int> row, const Sizes& sizes);
    // The length and page controls, from the left edge of the row or
    // (fromRight) up to its right edge; returns what is left of the row.
    juce::Rectangle<int> layOutLength (juce::Rectangle<int> row, const Sizes& sizes, bool fromRight);
    void layOutWide();
    void layOutNarrow();

    void postArrangerSwitch (bool on);
    void postSpice (double value);
    void runArrangementGenerator (bool mutate);

    EditorServices& services;

    FilledToggleButton arrangerSwitch;
    SpiceKnob spiceKnob;
    juce::TextButton randomizeButton { "Randomize" }, mutateButton { "Mutate" };
    juce::ComboBox modeBox;
    juce::Label lengthLabel { {}, "Length" }, barsLabel { {}, "Bars" };
    StepperControl lengthStepper;
    juce::ComboBox pageBox;
    UndoRedoButtons undoRedo;

    ToggleAttachment arrangerAttachment;
    SliderAttachment spiceAttachment;
    std::unique_ptr<ParameterBinding> lengthAttachment;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RollToolbar)
};
