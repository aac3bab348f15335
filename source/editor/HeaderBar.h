#pragma once

#include "editor/PresetControls.h"
#include "engine/PitchList.h"
#include "editor/widgets/ChoiceAttachment.h"
#include "editor/widgets/ItemPickComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

class EditorServices;

// The window's top row: what is playing, the root and scale menus (the scale
// menu ends with an "Edit scale..." action), the preset row and, in the
// standalone app, Play. Message thread.
class HeaderBar final : public juce::Component
{
public:
    static constexpr int editScaleItemId = 1000;
    static constexpr int customScaleItemId = 16;

    HeaderBar (EditorServices& services, PresetControls::ShowMessage showMessage);
    ~HeaderBar() override;

    // Opens the scale editor (the main view owns it).
    std::function<void()> onOpenScaleEditor;

    // The main view's timer steps, in this order.
    void updateStatusText();
    void syncRootAndScaleFromMarkers();
    void updateScaleEnablement();

    // Three rows for a narrow screen: what is playing, root and scale, presets.
    void setInRows (bool inRows);
    // Wider preset arrows, for a finger on a tablet's screen.
    void setTouchSized (bool touchSized);

    void applyTheme();
    void paint (juce::Graphics&) override;
    void resized() override;

    // What a pick in the scale menu does (also for the tests).
    void handleScalePick (int id);

    int getMarkerScale() const noexcept { return markerScale; }

    juce::Label statusLabel;
    juce::Label rootLabel { "rootLabel", "Root" }, scaleLabel { "scaleLabel", "Scale" };
    juce::ComboBox rootMenu { "root" };
    ItemPickComboBox scaleMenu { "scale" };
    PresetControls presets;
    std::unique_ptr<juce::TextButton> playButton;

private:
    // The user's picks in the Root and Scale menus.
    void postRootChoice();
    void postScaleChoice();
    void togglePlay();
    void resizedInRows();

    EditorServices& services;
    ChoiceAttachment rootAttachment, scaleAttachment;

    bool inRows = false;
    bool touchSized = false;
    bool headerOverrideActive = false;
    // The chord the status line shows; its text is built only when it changes.
    std::optional<PitchList> shownChord;
    int markerScale = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
