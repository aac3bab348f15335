#include "editor/arranger/ActionEntryRow.h"

#include "editor/InfoDescriptions.h"
#include "editor/arranger/ActionEntryRowLayout.h"
#include "editor/arranger/MarkerEdits.h"
#include "editor/arranger/MarkerEditor.h"
#include "editor/arranger/MarkerText.h"
#include "model/Arrangement.h"
#include "model/SongModel.h"

namespace
{
constexpr int unitSemitones = 0;
constexpr int unitOctaves = 1;
} // namespace

ActionEntryRow::ActionEntryRow (int slotToEdit, int index, bool first, bool canAddEntry,
                                SongModel& songToEdit, MarkerEditor& owner)
    : slot (slotToEdit), actionIndex (index), isFirst (first), canAdd (canAddEntry), song (songToEdit), editor (owner)
{
    numberLabel.setJustificationType (juce::Justification::centred);
    positionLabel.setJustificationType (juce::Justification::centredLeft);

    positionStepper.setTitle ("Position");
    positionStepper.setFormatter ([] (double v) { return MarkerText::barStep (v); });
    positionStepper.onChange = [this] (double v) { positionChanged (v); };
    positionStepper.onRelease = [this] { positionReleased(); };

    kindBox.setTitle ("Action");
    kindBox.addItem ("Param", 2);
    kindBox.addItem ("Transpose", 3);
    kindBox.onChange = [this] { kindChanged(); };

    sceneBox.setTitle ("Scene");
    sceneBox.addItem ("Selected", MarkerAction::selectedScene + 1);
    for (int i = 1; i <= sceneCount; ++i)
        sceneBox.addItem (juce::String (i), i);
    sceneBox.onChange = [this] { sceneChanged(); };

    continueToggle.setTitle ("Continue");
    continueToggle.onClick = [this] { continueClicked(); };

    degreeBox.setTitle ("Degree");
    degreeBox.onChange = [this] { degreeChanged(); };

    paramKindBox.setTitle ("Parameter");
    for (int kind = 0; kind < ParamKind::count; ++kind)
        if (kind != ParamKind::input && kind != ParamKind::arpOn)
            paramKindBox.addItem (ParamKind::labels[kind], kind + 1);
    paramKindBox.onChange = [this] { paramKindChanged(); };

    valueBox.setTitle ("Value");
    valueBox.onChange = [this] { valueChanged(); };

    unitBox.setTitle ("Unit");
    unitBox.addItem ("Octaves", unitOctaves + 1);
    unitBox.addItem ("Semitones", unitSemitones + 1);
    unitBox.onChange = [this] { unitChanged(); };

    amountStepper.setTitle ("Amount");
    amountStepper.onChange = [this] (double v) { amountChanged (v); };

    removeMarkerButton.setTitle ("Remove marker");
    removeMarkerButton.onClick = [this] { removeMarker(); };
    addEntryButton.setTitle ("Add entry");
    addEntryButton.onClick = [this] { addEntry(); };
    removeEntryButton.setTitle ("Remove entry");
    removeEntryButton.onClick = [this] { removeEntry(); };

    const std::pair<juce::Component*, const char*> helpKeys[] = {
        { &positionStepper, "action.marker_position" },
        { &kindBox, "action.marker_action_kind" },
        { &sceneBox, "action.marker_scene" },
        { &continueToggle, "action.marker_scene_continue" },
        { &degreeBox, "action.marker_degree" },
        { &paramKindBox, "action.marker_param" },
        { &valueBox, "action.marker_param_value" },
        { &unitBox, "action.marker_unit" },
        { &amountStepper, "action.marker_amount" },
        { &addEntryButton, "action.marker_entry_add" },
        { &removeEntryButton, "action.marker_entry_remove" },
        { &removeMarkerButton, "action.marker_remove" },
    };
    for (const auto& [component, key] : helpKeys)
        component->setHelpText (describe (key));

    for (auto* child : std::initializer_list<juce::Component*> {
             &numberLabel, &positionLabel, &positionStepper, &sceneLabel, &kindBox, &sceneBox, &continueLabel,
             &continueToggle, &degreeLabel, &degreeBox, &paramKindBox, &valueBox, &unitBox, &amountStepper,
             &removeMarkerButton, &addEntryButton, &removeEntryButton })
        addChildComponent (child);

    refreshRow();
    ready = true;
}

const Marker& ActionEntryRow::marker() const { return song.markers()[(size_t) slot]; }

template <typename Edit>
void ActionEntryRow::editMarker (Edit&& edit)
{
    song.editMarkers ([this, &edit] (Markers& markers) { edit (markers[(size_t) slot]); });
    editor.noteOwnEdit();
}

template <typename Edit>
void ActionEntryRow::editAction (Edit&& edit)
{
    editMarker ([this, &edit] (Marker& m) { edit (m.actions[(size_t) actionIndex]); });
}

bool ActionEntryRow::isValid() const
{
    return slot >= 0 && slot < markerSlotCount && actionIndex < (int) marker().actions.size();
}

const MarkerAction& ActionEntryRow::action() const { return marker().actions[(size_t) actionIndex]; }

int ActionEntryRow::markerNumber() const
{
    return Arrangement::markerOrdinal (song.markers(), slot, editor.getLengthSteps());
}

void ActionEntryRow::post (const juce::String& text, const juce::String& key)
{
    editor.postMessage (text, key);
}

void ActionEntryRow::postActionText (const juce::String& key)
{
    post ("Marker " + juce::String (markerNumber()) + ": " + MarkerText::describeAction (action()), key);
}

void ActionEntryRow::refreshRow()
{
    if (! isValid())
        return;

    const juce::ScopedValueSetter<bool> loading (ready, false);
    const auto& a = action();

    numberLabel.setText (juce::String (markerNumber()), juce::dontSendNotification);
    positionLabel.setText (Arrangement::formatStepPosition (marker().stepPos), juce::dontSendNotification);
    positionStepper.setRange (0.0, juce::jmax (0, editor.getLengthSteps() - 1), 1.0);
    positionStepper.setValue (marker().stepPos, false);

    kindBox.setSelectedId (a.action + 1, juce::dontSendNotification);
    sceneBox.setSelectedId (a.sceneTarget + 1, juce::dontSendNotification);
    continueToggle.setToggleState (a.sceneContinue, juce::dontSendNotification);

    if (isFirst)
    {
        const auto count = editor.getDegreeCount();
        degreeBox.clear (juce::dontSendNotification);
        for (int i = 0; i < count; ++i)
            degreeBox.addItem (MarkerText::romanNumeral (i), i + 1);
        degreeBox.setSelectedId (juce::jlimit (0, count - 1, a.transposeAmount) + 1, juce::dontSendNotification);
    }

    paramKindBox.setSelectedId (a.paramKind + 1, juce::dontSendNotification);
    refillValueBox();
    unitBox.setSelectedId (a.transposeUnit + 1, juce::dontSendNotification);
    refreshAmountStepper();
    addEntryButton.setEnabled (canAdd);
    removeMarkerButton.setEnabled (slot != 0);
    updateVisibility();
}

void ActionEntryRow::refillValueBox()
{
    const juce::ScopedValueSetter<bool> loading (ready, false);
    const auto& a = action();
    const auto names = MarkerText::paramValueNames (a.paramKind);

    valueBox.clear (juce::dontSendNotification);
    for (int i = 0; i < names.size(); ++i)
        valueBox.addItem (names[i], i + 1);

    valueBox.setSelectedId (juce::jlimit (0, juce::jmax (0, names.size() - 1), a.paramValue) + 1,
                            juce::dontSendNotification);
}

void ActionEntryRow::refreshAmountStepper()
{
    const juce::ScopedValueSetter<bool> loading (ready, false);
    const auto& a = action();

    if (a.action == ActionKind::degree)
    {
        amountStepper.setRange (0.0, editor.getDegreeCount() - 1, 1.0);
        amountStepper.setFormatter ([] (double v) { return MarkerText::romanNumeral (juce::roundToInt (v)); });
    }
    else
    {
        const auto range = MarkerEdits::transposeRange (a.transposeUnit);
        amountStepper.setRange (range.getStart(), range.getEnd(), 1.0);
        amountStepper.setFormatter ([] (double v) { return MarkerText::signedAmount (juce::roundToInt (v)); });
    }

    amountStepper.setValue (a.transposeAmount, false);
}

void ActionEntryRow::updateVisibility()
{
    const auto kind = action().action;
    const auto sceneLine = kind == ActionKind::scene;

    numberLabel.setVisible (isFirst);
    positionLabel.setVisible (isFirst && slot == 0);
    positionStepper.setVisible (isFirst && slot != 0);
    sceneLabel.setVisible (isFirst);
    kindBox.setVisible (! isFirst);
    sceneBox.setVisible (sceneLine);
    continueLabel.setVisible (sceneLine && slot != 0);
    continueToggle.setVisible (sceneLine && slot != 0);
    degreeLabel.setVisible (isFirst);
    degreeBox.setVisible (isFirst);
    paramKindBox.setVisible (kind == ActionKind::param);
    valueBox.setVisible (kind == ActionKind::param);
    unitBox.setVisible (kind == ActionKind::transpose);
    amountStepper.setVisible (kind == ActionKind::transpose || kind == ActionKind::degree);
    removeMarkerButton.setVisible (isFirst);
    addEntryButton.setVisible (isFirst);
    removeEntryButton.setVisible (! isFirst);
}

void ActionEntryRow::resized()
{
    const auto layout = ActionEntryRowLayout::compute (getLocalBounds(), isFirst);

    numberLabel.setBounds (layout.number);
    positionLabel.setBounds (layout.position);
    positionStepper.setBounds (layout.position);
    sceneLabel.setBounds (layout.kind);
    kindBox.setBounds (layout.kind);
    removeMarkerButton.setBounds (layout.removeMarker);
    addEntryButton.setBounds (layout.addEntry);
    removeEntryButton.setBounds (layout.removeEntry);

    sceneBox.setBounds (layout.scene);
    continueLabel.setBounds (layout.continueLabel);
    continueToggle.setBounds (layout.continueToggle);
    degreeLabel.setBounds (layout.degreeLabel);
    degreeBox.setBounds (layout.degree);

    paramKindBox.setBounds (layout.paramKind);
    valueBox.setBounds (layout.value);

    unitBox.setBounds (layout.unit);
    amountStepper.setBounds (layout.amount);
}

void ActionEntryRow::positionChanged (double value)
{
    if (! ready || ! isValid())
        return;

    editMarker ([value] (Marker& m) { m.stepPos = juce::roundToInt (value); });
    positionMoved = true;
    post ("Marker " + juce::String (markerNumber()) + ": " + Arrangement::formatStepPosition (marker().stepPos),
          "action.marker_position");
}

void ActionEntryRow::positionReleased()
{
    if (! positionMoved)
        return;

    positionMoved = false;
    editor.triggerChange();
}

void ActionEntryRow::kindChanged()
{
    if (! ready || ! isValid())
        return;

    editAction ([this] (MarkerAction& a) {
        a.action = juce::jlimit (0, 3, kindBox.getSelectedId() - 1);

        if (a.action == ActionKind::degree)
        {
            a.transposeAmount = juce::jlimit (0, editor.getDegreeCount() - 1, a.transposeAmount);
        }
        else if (a.action == ActionKind::transpose)
        {
            const auto range = MarkerEdits::transposeRange (a.transposeUnit);
            a.transposeAmount = juce::jlimit (range.getStart(), range.getEnd(), a.transposeAmount);
        }
        else if (a.action == ActionKind::param)
        {
            a.paramValue = MarkerEdits::currentParamValue (song, marker().actions[0].sceneTarget, a.paramKind);
        }
    });

    if (action().action == ActionKind::param)
        refillValueBox();

    refreshAmountStepper();
    updateVisibility();
    resized();
    editor.triggerChange();
    postActionText ("action.marker_action_kind");
}

void ActionEntryRow::sceneChanged()
{
    if (! ready || ! isValid())
        return;

    const auto target = juce::jlimit (0, MarkerAction::selectedScene, sceneBox.getSelectedId() - 1);
    editAction ([target] (MarkerAction& a) { a.sceneTarget = target; });
    song.clearPlayingSceneOverride();

    editor.triggerChange();
    postActionText ("action.marker_scene");
}

void ActionEntryRow::continueClicked()
{
    if (! ready || ! isValid())
        return;

    editAction ([this] (MarkerAction& a) { a.sceneContinue = continueToggle.getToggleState(); });
    editor.triggerChange();
    postActionText ("action.marker_scene_continue");
}

void ActionEntryRow::degreeChanged()
{
    if (! ready || ! isValid())
        return;

    const auto degree = juce::jlimit (0, editor.getDegreeCount() - 1, degreeBox.getSelectedId() - 1);
    editMarker ([degree] (Marker& m) { m.actions[0].transposeAmount = degree; });
    const auto& first = marker().actions[0];
    editor.triggerChange();
    post ("Marker " + juce::String (markerNumber()) + ": Degree " + MarkerText::romanNumeral (first.transposeAmount),
          "action.marker_degree");
}

void ActionEntryRow::paramKindChanged()
{
    if (! ready || ! isValid())
        return;

    editAction ([this] (MarkerAction& a) {
        a.paramKind = juce::jlimit (0, ParamKind::count - 1, paramKindBox.getSelectedId() - 1);
        a.paramValue = MarkerEdits::currentParamValue (song, marker().actions[0].sceneTarget, a.paramKind);
    });
    refillValueBox();
    editor.triggerChange();
    postActionText ("action.marker_param");
}

void ActionEntryRow::valueChanged()
{
    if (! ready || ! isValid())
        return;

    editAction ([this] (MarkerAction& a) {
        const auto count = MarkerText::paramValueNames (a.paramKind).size();
        a.paramValue = juce::jlimit (0, juce::jmax (0, count - 1), valueBox.getSelectedId() - 1);
    });
    editor.triggerChange();
    postActionText ("action.marker_param_value");
}

void ActionEntryRow::unitChanged()
{
    if (! ready || ! isValid())
        return;

    editAction ([this] (MarkerAction& a) {
        a.transposeUnit = juce::jlimit (0, 1, unitBox.getSelectedId() - 1);
        const auto range = MarkerEdits::transposeRange (a.transposeUnit);
        a.transposeAmount = juce::jlimit (range.getStart(), range.getEnd(), a.transposeAmount);
    });
    refreshAmountStepper();
    editor.triggerChange();
    post ("Unit: " + unitBox.getText(), "action.marker_unit");
}

void ActionEntryRow::amountChanged (double value)
{
    if (! ready || ! isValid())
        return;

    editAction ([value] (MarkerAction& a) { a.transposeAmount = juce::roundToInt (value); });
    editor.triggerChange();
    post ("Amount: " + amountStepper.getValueText(), "action.marker_amount");
}

void ActionEntryRow::addEntry()
{
    if (! isValid())
        return;

    const auto number = juce::String (markerNumber());

    if ((int) marker().actions.size() >= maxMarkerActions)
    {
        post ("Marker " + number + ": entry limit reached", "action.marker_entry_limit");
        return;
    }

    MarkerAction entry;
    entry.action = ActionKind::param;
    entry.paramKind = ParamKind::chordType;
    entry.paramValue = MarkerEdits::currentParamValue (song, marker().actions[0].sceneTarget, ParamKind::chordType);
    entry.transposeUnit = unitOctaves;
    editMarker ([&entry] (Marker& m) { m.actions.push_back (entry); });

    post ("Marker " + number + ": entry added", "action.marker_entry_add");
    editor.triggerChange();
}

void ActionEntryRow::removeEntry()
{
    if (isFirst || ! isValid())
        return;

    editMarker ([this] (Marker& m) { m.actions.erase (m.actions.begin() + actionIndex); });
    post ("Marker " + juce::String (markerNumber()) + ": entry removed", "action.marker_entry_remove");
    editor.triggerChange();
}

void ActionEntryRow::removeMarker()
{
    if (! isValid())
        return;

    if (slot == 0)
    {
        const auto locked = MarkerEdits::firstMarkerLockedFeedback();
        post (locked.text, locked.key);
        return;
    }

    const auto number = markerNumber();
    editMarker ([] (Marker& m) { MarkerEdits::freeSlot (m); });
    post ("Marker " + juce::String (number) + ": removed", "action.marker_remove");
    editor.triggerChange();
}
