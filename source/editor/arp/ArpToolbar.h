#pragma once

#include "editor/arp/ArpTabLayout.h"
#include "editor/widgets/ParameterBinding.h"
#include "editor/widgets/SliderAttachment.h"
#include "editor/widgets/SpiceKnob.h"
#include "editor/widgets/UndoRedoButtons.h"
#include "generators/GridEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class EditorServices;
struct EditorContext;

// The Arp tab's toolbar: Spice, Randomize and Mutate with their scope,
// Swing, Copy and Paste of the grid, and undo/redo. Spans the tab and
// places its controls by the tab's layout.
class ArpToolbar final : public juce::Component
{
public:
    ArpToolbar (EditorServices& services, const ArpTabLayout& layout, juce::Random& random);

    // After Randomize or Mutate has edited the grid.
    std::function<void (const EditFeedback&)> onGridEdit;
    // After a paste, with the Follow state it brought.
    std::function<void (bool follow)> onPaste;

    void layOut();
    void applyTheme();
    // A pass of the window's timer: undo and redo follow the history.
    void refreshUndoRedo() { undoRedo.refreshEnablement(); }

    juce::ComboBox& getScopeMenu() noexcept { return scopeMenu; }
    juce::Slider& getSpiceKnob() noexcept { return spiceKnob; }

private:
    void buildScopeMenu();

    EditorServices& services;
    EditorContext& context;
    const ArpTabLayout& layout;
    juce::Random& random;

    SpiceKnob spiceKnob;
    juce::TextButton randomizeButton { "Randomize" }, mutateButton { "Mutate" };
    juce::ComboBox scopeMenu;
    juce::Label swingLabel;
    juce::Slider swingSlider;
    juce::TextButton copyButton { "Copy" }, pasteButton { "Paste" };
    UndoRedoButtons undoRedo;

    std::unique_ptr<SliderAttachment> spiceAttachment, swingAttachment;
    std::unique_ptr<ParameterBinding> scopeAttachment;
    GridClipboard clipboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpToolbar)
};
