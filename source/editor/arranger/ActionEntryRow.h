#pragma once

#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/StepperControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MarkerEditor;
class SongModel;
struct Marker;
struct MarkerAction;

// One line of the marker editor: the marker's number, position, scene and
// degree on its first line, one Param, Transpose or Degree action on each
// further line. It refers to the model by marker slot and action index.
class ActionEntryRow final : public juce::Component
{
public:
    ActionEntryRow (int slot, int actionIndex, bool isFirst, bool canAdd, SongModel& song,
                    MarkerEditor& editor);

    // Loads the controls from the model; control callbacks do nothing meanwhile.
    void refreshRow();

    void resized() override;

    juce::Label numberLabel, positionLabel, sceneLabel { {}, "Scene" }, continueLabel { {}, "Continue" },
        degreeLabel { {}, "Degree" };
    StepperControl positionStepper, amountStepper;
    juce::ComboBox kindBox, sceneBox, degreeBox, paramKindBox, valueBox, unitBox;
    FilledToggleButton continueToggle;
    juce::TextButton removeMarkerButton { juce::CharPointer_UTF8 ("\xc3\x97") }, addEntryButton { "+" },
        removeEntryButton { "-" };

private:
    const Marker& marker() const;
    const MarkerAction& action() const;
    // Edits go through the song so that the preview follows.
    template <typename Edit>
    void editMarker (Edit&& edit);
    template <typename Edit>
    void editAction (Edit&& edit);
    int markerNumber() const;
    bool isValid() const;
    void post (const juce::String& text, const juce::String& key);
    void postActionText (const juce::String& key);
    void refillValueBox();
    void refreshAmountStepper();
    void updateVisibility();

    void positionChanged (double value);
    void positionReleased();
    void kindChanged();
    void sceneChanged();
    void continueClicked();
    void degreeChanged();
    void paramKindChanged();
    void valueChanged();
    void unitChanged();
    void amountChanged (double value);
    void addEntry();
    void removeEntry();
    void removeMarker();

    const int slot, actionIndex;
    const bool isFirst, canAdd;
    SongModel& song;
    MarkerEditor& editor;
    bool ready = false;
    bool positionMoved = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionEntryRow)
};
