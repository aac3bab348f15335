#pragma once

#include "editor/arranger/ArpRollView.h"
#include "editor/arranger/MarkerEditor.h"
#include "editor/widgets/ParameterBinding.h"

class EditorServices;

// The "Arranger" tab: the roll view with its header above, the marker editor
// below, and the arranger switch that enables them together. Message thread.
class ArrangerTab final : public juce::Component
{
public:
    explicit ArrangerTab (EditorServices& services);
    ~ArrangerTab() override;

    void applyTheme();

    // One pass of the window's timer.
    void tick();

    ArpRollView& getRollView() noexcept { return rollView; }
    MarkerEditor& getMarkerEditor() noexcept { return markerEditor; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void arrangerSwitched (bool on);

    EditorServices& services;
    ArpRollView rollView;
    MarkerEditor markerEditor;
    std::unique_ptr<ParameterBinding> arrangerAttachment;
    bool arrangerWasOn = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangerTab)
};
