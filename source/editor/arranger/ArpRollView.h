#pragma once

#include "editor/arranger/FlagDrag.h"
#include "editor/arranger/RollGeometry.h"
#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/ParameterBinding.h"
#include "editor/widgets/SliderAttachment.h"
#include "editor/widgets/SpiceKnob.h"
#include "editor/widgets/StepperControl.h"
#include "editor/widgets/ToggleAttachment.h"
#include "editor/widgets/UndoRedoButtons.h"
#include "engine/Scales.h"
#include "export/MidiExportOutcome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class EditorServices;
struct EditorContext;
class SongModel;

// The upper part of the Arranger tab: the header controls, the flag strip
// and a pitch-class roll of the rendered pattern with the playhead, one
// 4-bar page at a time. Message thread.
class ArpRollView final : public juce::Component
{
public:
    class MidiDragButton;

    explicit ArpRollView (EditorServices& services);
    ~ArpRollView() override;

    std::function<void()> onMarkersChanged;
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

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // A view narrower than Metrics::narrowWidth, as on a phone, has its
    // toolbar in two rows.
    // The toolbar's height and the top of the roll's card under it.
    int getToolbarHeight() const noexcept;
    int getRollPanelTop() const noexcept { return getToolbarHeight() + 10; }

    void paint (juce::Graphics&) override;
    void resized() override;

    const RollGeometry& getGeometry() const noexcept { return geometry; }
    int getPage() const noexcept { return page; }
    int getPageCount() const noexcept { return pageCount; }
    int getBars() const noexcept { return bars; }
    int getDraggedSlot() const noexcept { return flagDrag.getSlot(); }
    int getShownLength() const;
    // The label of each pitch-class row, row 0 at the bottom.
    const RollGeometry::RowLabels& getRowLabels() const noexcept { return rowLabels; }

    FilledToggleButton& getArrangerSwitch() noexcept { return arrangerSwitch; }
    juce::Slider& getSpiceKnob() noexcept { return spiceKnob; }
    juce::TextButton& getRandomizeButton() noexcept { return randomizeButton; }
    juce::TextButton& getMutateButton() noexcept { return mutateButton; }
    juce::ComboBox& getModeBox() noexcept { return modeBox; }
    juce::ComboBox& getPageBox() noexcept { return pageBox; }
    StepperControl& getLengthStepper() noexcept { return lengthStepper; }
    juce::ToggleButton& getFollowPitchToggle() noexcept { return followPitchToggle; }
    juce::Component& getDragButton() noexcept;

private:
    void layOutToolbar();
    void layOutNarrowToolbar();
    // The flag being dragged moves to the column under x on the shown page;
    // false when it stays where it is.
    bool moveDraggedFlagTo (float x);

    bool arrangerOn() const;
    bool followsPitch() const noexcept { return followPitchToggle.getToggleState(); }
    int shownGeneration() const;
    int shownPlayheadStep() const;
    void refreshCache();
    void refreshPageBox();
    void lengthParameterChanged (float value);
    void followPitchClicked();
    void postArrangerSwitch (bool on);
    void postSpice (double value);
    void runArrangementGenerator (bool mutate);
    void addMarkerAt (int step);
    void postExportOutcome (const MidiExportOutcome& outcome);
    int flagAt (juce::Point<int> position) const;
    juce::Rectangle<int> playheadBounds (int step) const;

    void paintGrid (juce::Graphics&) const;
    void paintNotes (juce::Graphics&) const;
    void paintFlags (juce::Graphics&) const;

    EditorServices& services;
    EditorContext& context;
    SongModel& song;

    FilledToggleButton arrangerSwitch;
    SpiceKnob spiceKnob;
    juce::TextButton randomizeButton { "Randomize" }, mutateButton { "Mutate" };
    juce::ComboBox modeBox;
    juce::Label lengthLabel { {}, "Length" }, barsLabel { {}, "Bars" };
    StepperControl lengthStepper;
    juce::ComboBox pageBox;
    UndoRedoButtons undoRedo;
    juce::ToggleButton followPitchToggle { "Follow pitch" };
    std::unique_ptr<MidiDragButton> dragButton;

    ToggleAttachment arrangerAttachment;
    SliderAttachment spiceAttachment;
    std::unique_ptr<ParameterBinding> lengthAttachment;

    RollGeometry geometry;
    FlagDrag flagDrag;
    int bars = 4;
    int page = 0;
    int pageCount = 1;
    int rootPitchClass = 0;
    RollGeometry::RowLabels rowLabels;

    int seenArrangementRevision = 0;
    int seenScaleRevision = 0;
    int seenGeneration = -1;
    int seenPlayheadStep = -1;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpRollView)
};
