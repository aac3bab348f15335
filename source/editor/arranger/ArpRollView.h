#pragma once

#include "editor/arranger/RollCanvas.h"
#include "editor/arranger/RollToolbar.h"
#include "export/MidiExportOutcome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class EditorServices;
struct EditorContext;

// The upper part of the Arranger tab: the toolbar, the roll under it, and a
// footer with "Follow pitch" and "Drag MIDI". Message thread.
class ArpRollView final : public juce::Component
{
public:
    class MidiDragButton;

    explicit ArpRollView (EditorServices& services);
    ~ArpRollView() override;

    // The song's length changed.
    std::function<void()> onLengthChanged;

    // Writes the shown pattern to the temporary folder and starts an
    // operating-system drag of the file.
    void exportAndDragMidi();

    // How the export hands the file to the operating system; tests record it
    // instead of starting a real drag.
    std::function<void (const juce::File&)> startExternalDrag;

    // The controls that follow the arranger switch.
    void setArrangerControlsEnabled (bool enabled);

    // One pass of the window's timer.
    void tick();

    // The toolbar's height and the top of the roll's card under it.
    int getToolbarHeight() const noexcept { return RollToolbar::heightFor (getWidth()); }
    int getRollPanelTop() const noexcept { return getToolbarHeight() + 10; }

    void resized() override;

    RollToolbar& getToolbar() noexcept { return toolbar; }
    RollCanvas& getCanvas() noexcept { return canvas; }

    const RollGeometry& getGeometry() const noexcept { return canvas.getGeometry(); }
    int getPage() const noexcept { return canvas.getPage(); }
    int getPageCount() const noexcept { return canvas.getPageCount(); }
    int getBars() const noexcept { return canvas.getBars(); }
    int getDraggedSlot() const noexcept { return canvas.getDraggedSlot(); }
    int getShownLength() const { return canvas.getShownLength(); }
    // The label of each pitch-class row, row 0 at the bottom.
    const RollGeometry::RowLabels& getRowLabels() const noexcept { return canvas.getRowLabels(); }

    FilledToggleButton& getArrangerSwitch() noexcept { return toolbar.getArrangerSwitch(); }
    juce::Slider& getSpiceKnob() noexcept { return toolbar.getSpiceKnob(); }
    juce::TextButton& getRandomizeButton() noexcept { return toolbar.getRandomizeButton(); }
    juce::TextButton& getMutateButton() noexcept { return toolbar.getMutateButton(); }
    juce::ComboBox& getModeBox() noexcept { return toolbar.getModeBox(); }
    juce::ComboBox& getPageBox() noexcept { return toolbar.getPageBox(); }
    StepperControl& getLengthStepper() noexcept { return toolbar.getLengthStepper(); }
    juce::ToggleButton& getFollowPitchToggle() noexcept { return followPitchToggle; }
    juce::Component& getDragButton() noexcept;

private:
    void showPages();
    void lengthShown (int bars);
    void followPitchClicked();
    void postExportOutcome (const MidiExportOutcome& outcome);

    EditorServices& services;
    EditorContext& context;

    RollCanvas canvas;
    RollToolbar toolbar;
    juce::ToggleButton followPitchToggle { "Follow pitch" };
    std::unique_ptr<MidiDragButton> dragButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpRollView)
};
