#include "editor/arp/ArpTab.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/arp/ArpTabText.h"
#include "editor/arp/CellClick.h"
#include "editor/arp/DrawViewCycle.h"
#include "editor/arp/FreeRateDialog.h"
#include "editor/arp/LaneValue.h"
#include "editor/arp/PlayheadColumn.h"
#include "editor/arp/RowTies.h"
#include "editor/theme/Card.h"
#include "editor/theme/ThemePalette.h"
#include "engine/ArrangerWalk.h"
#include "engine/Scales.h"
#include "generators/Mutate.h"
#include "generators/Randomize.h"
#include "generators/Spice.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "model/ParameterChoices.h"
#include "processor/GeneratorRequests.h"

namespace
{
constexpr int freeRateItem = ParamIds::freeRateIndex + 1;

void setUpRotary (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f,
                              juce::MathConstants<float>::pi * 2.8f, true);
}

juce::String percent (double value)
{
    return juce::String (juce::roundToInt (value * 100.0)) + "%";
}
} // namespace

ArpTab::ArpTab (EditorServices& editorServices)
    : services (editorServices), context (editorServices.context()), parameters (context.parameters), undoRedo (editorServices), laneMenu (editorServices, laneMenuBox)
{
    buildToolbar();
    buildGridControls();
    buildInputCard();
    buildArpCard();
    buildScenes();
    buildGrid();

    shownScene = context.song.currentSceneIndex();
    shownSceneRevision = context.song.sceneRevision();

    refreshGrid();
    refreshLane();
    refreshSceneButtons();
    applyTheme();

    startTimer (20);
    parameters.addParameterListener (ParamIds::arpComplex, this);
    parameters.addParameterListener (ParamIds::arpTies, this);
}

ArpTab::~ArpTab()
{
    stopTimer();
    parameters.removeParameterListener (ParamIds::arpComplex, this);
    parameters.removeParameterListener (ParamIds::arpTies, this);
}

//==============================================================================
void ArpTab::describe (juce::Component& component, const juce::String& title,
                       const juce::String& key)
{
    component.setTitle (title);

    if (key.isNotEmpty())
        component.setHelpText (::describe (key));
}

void ArpTab::post (const EditFeedback& feedback)
{
    services.postMessage (feedback.text, feedback.key);
}

void ArpTab::setUpLabel (juce::Label& label, const juce::String& text,
                         juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void ArpTab::setUpComboBox (juce::ComboBox& box, juce::Label& label,
                            const juce::String& text, const char* parameterId)
{
    setUpLabel (label, text, juce::Justification::centred);
    describe (box, text, parameterId);
    addAndMakeVisible (box);
}

void ArpTab::setUpKnob (juce::Slider& knob, juce::Label& label,
                        const juce::String& text)
{
    setUpLabel (label, text, juce::Justification::centred);
    setUpRotary (knob);
    addAndMakeVisible (knob);
}

void ArpTab::buildToolbar()
{
    spiceKnob.setMouseDragSensitivity (60);
    describe (spiceKnob, "Spice", "arpspice");
    addAndMakeVisible (spiceKnob);
    spiceAttachment = std::make_unique<SliderAttachment> (
        parameters, ParamIds::arpSpice, spiceKnob,
        [this] (double value) { post (Spice::feedback (value)); });

    for (auto* button :
         { &randomizeButton, &mutateButton, &copyButton, &pasteButton })
        addAndMakeVisible (*button);

    describe (randomizeButton, "Randomize", "action.randomize");
    describe (mutateButton, "Mutate", "action.mutate");
    describe (copyButton, "Copy", "action.copy");
    describe (pasteButton, "Paste", "action.paste");

    randomizeButton.onClick = [this] {
        afterGridEdit (randomizeCurrentScene (context.song, random));
    };
    mutateButton.onClick = [this] {
        afterGridEdit (mutateCurrentScene (context.song, random));
    };
    copyButton.onClick = [this] {
        post (GridEdit::copyGrid (context.song, context.requests.followPlayingScene,
                                  clipboard));
    };
    pasteButton.onClick = [this] {
        // Posted first: pasting opens the quiet window that would swallow it.
        post (GridEdit::pasteFeedback (clipboard));

        if (GridEdit::pasteGrid (context.song, clipboard))
        {
            context.requests.followPlayingScene = clipboard.follow;
            followToggle.setToggleState (clipboard.follow, juce::dontSendNotification);
            refreshAll();
        }
    };

    const auto scopes = ParamChoices::asStringArray (ParamChoices::randomizeScopes);
    scopeMenu.addItem (scopes[0], 1);
    scopeMenu.addSeparator();
    for (int id = 2; id <= 6; ++id)
        scopeMenu.addItem (scopes[id - 1], id);
    scopeMenu.addSeparator();
    for (int id : { 7, 8, 9, 10, 12 })
        scopeMenu.addItem (scopes[id - 1], id);

    scopeMenu.getProperties().set ("showArrow", true);
    describe (scopeMenu, "Randomize scope", "action.randomize_mode_arp");
    addAndMakeVisible (scopeMenu);

    if (auto* scope = parameters.getParameter (ParamIds::arpRandomizeScope))
    {
        scopeAttachment = std::make_unique<juce::ParameterAttachment> (
            *scope, [this] (float value) {
                const auto index = juce::roundToInt (value);

                // "Swing only" has no item of its own.
                if (index == 10)
                    scopeMenu.setText ("Swing only", juce::dontSendNotification);
                else
                    scopeMenu.setSelectedId (index + 1, juce::dontSendNotification);
            });
        scopeAttachment->sendInitialUpdate();
    }

    scopeMenu.onChange = [this] {
        const auto id = scopeMenu.getSelectedId();

        if (id <= 0 || scopeAttachment == nullptr)
            return;

        scopeAttachment->setValueAsCompleteGesture ((float) (id - 1));
        post (ArpTabText::scopeFeedback (
            scopeMenu.getItemText (scopeMenu.indexOfItemId (id))));
    };

    setUpLabel (swingLabel, "Swing", juce::Justification::centredRight);
    swingSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    swingSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    describe (swingSlider, "Swing", "arpswing");
    addAndMakeVisible (swingSlider);
    swingAttachment = std::make_unique<SliderAttachment> (
        parameters, ParamIds::arpSwing, swingSlider, [this] (double value) {
            post ({ "Swing: " + percent (value), "arpswing" });
        });
    swingSlider.setRange (0.0, 1.0, 0.01);

    describe (undoRedo, "Undo and redo", "action.undo");
    addAndMakeVisible (undoRedo);
}

void ArpTab::buildInputCard()
{
    setUpLabel (inputTitle, "Input", juce::Justification::centred);
    describe (inputToggle, "Input", "arpinputenabled");
    addAndMakeVisible (inputToggle);
    inputAttachment = std::make_unique<ToggleAttachment> (
        parameters, ParamIds::arpInputEnabled, inputToggle, [this] (bool on) {
            post (ArpTabText::onOffFeedback ("Input", on, "arpinputenabled"));
        });

    setUpComboBox (bassMenu, bassLabel, "Bass", ParamIds::arpAddBass);
    setUpComboBox (chordTypeMenu, chordTypeLabel, "Chord Type",
                   ParamIds::arpChordType);
    setUpComboBox (voicingMenu, voicingLabel, "Voicing", ParamIds::arpVoicing);
    bassAttachment = attachChoice (bassMenu, "Bass", ParamIds::arpAddBass);
    chordTypeAttachment =
        attachChoice (chordTypeMenu, "Chord Type", ParamIds::arpChordType);
    voicingAttachment =
        attachChoice (voicingMenu, "Voicing", ParamIds::arpVoicing);

    setUpKnob (octaveKnob, octaveLabel, "Octave");
    describe (octaveKnob, "Octave", "arpoctave");
    octaveAttachment = std::make_unique<SliderAttachment> (
        parameters, ParamIds::arpOctave, octaveKnob, [this] (double value) {
            post ({ "Octave: " + ArpTabText::signedNumber (juce::roundToInt (value)),
                    "arpoctave" });
        });
}

void ArpTab::buildArpCard()
{
    setUpLabel (arpTitle, "Arp", juce::Justification::centred);
    describe (arpToggle, "Arp", "arpenabled");
    addAndMakeVisible (arpToggle);
    arpAttachment = std::make_unique<ToggleAttachment> (
        parameters, ParamIds::arpEnabled, arpToggle, [this] (bool on) {
            post (ArpTabText::onOffFeedback ("Arp", on, "arpenabled"));
        });

    setUpComboBox (modeMenu, modeLabel, "Mode", ParamIds::arpMode);
    setUpComboBox (rateMenu, rateLabel, "Rate", ParamIds::arpRate);
    setUpComboBox (chordRowMenu, chordRowLabel, "Chord",
                   ParamIds::arpChordRowType);
    modeAttachment = attachChoice (modeMenu, "Mode", ParamIds::arpMode);
    chordRowAttachment =
        attachChoice (chordRowMenu, "Chord", ParamIds::arpChordRowType);

    // "Free" is an action item: it opens the dialog instead of selecting.
    rateMenu.isActionItem = [] (int id) { return id == freeRateItem; };
    rateMenu.onItemPicked = [this] (int id) {
        if (id == freeRateItem)
            openFreeRateDialog (services);
    };
    rateAttachment = std::make_unique<ChoiceAttachment> (
        parameters, ParamIds::arpRate, rateMenu,
        [this] (int index, int previousIndex) {
            postRateChoice (index, previousIndex);
        });

    if (auto* freeHz = parameters.getParameter (ParamIds::arpFreeHz))
    {
        freeHzAttachment =
            std::make_unique<juce::ParameterAttachment> (*freeHz, [this] (float hz) {
                rateMenu.changeItemText (freeRateItem,
                                         ArpTabText::freeRateItemText (hz));

                if (rateMenu.getSelectedId() == freeRateItem)
                    rateMenu.setText (ArpTabText::freeRateItemText (hz),
                                      juce::dontSendNotification);
            });
        freeHzAttachment->sendInitialUpdate();
    }

    setUpKnob (octavesKnob, octavesLabel, "Octaves");
    describe (octavesKnob, "Octaves", "arpoctaves");
    octavesAttachment = std::make_unique<SliderAttachment> (
        parameters, ParamIds::arpOctaves, octavesKnob, [this] (double value) {
            post ({ "Octaves: " + juce::String (juce::roundToInt (value)),
                    "arpoctaves" });
        });

    setUpKnob (gateKnob, gateLabel, "Gate");
    describe (gateKnob, "Gate", "arpgate");
    gateAttachment = std::make_unique<SliderAttachment> (
        parameters, ParamIds::arpGate, gateKnob, [this] (double value) {
            post ({ "Gate: " + percent (value), "arpgate" });
        });
}

void ArpTab::buildGridControls()
{
    setUpLabel (lengthLabel, "Length", juce::Justification::centredRight);
    lengthStepper.setRange (1.0, 16.0, 1.0);
    lengthStepper.setFormat ("%.0f");
    describe (lengthStepper, "Length", "arpgridlength");
    addAndMakeVisible (lengthStepper);

    if (auto* length = parameters.getParameter (ParamIds::arpGridLength))
    {
        lengthAttachment = std::make_unique<juce::ParameterAttachment> (
            *length, [this] (float value) {
                const auto steps = juce::jlimit (1, 16, juce::roundToInt (value) + 1);
                lengthStepper.setValue (steps, false);
                refreshGrid();
                refreshLane();
            });
        lengthAttachment->sendInitialUpdate();
    }

    lengthStepper.onChange = [this] (double value) {
        if (lengthAttachment != nullptr)
            lengthAttachment->setValueAsCompleteGesture (
                (float) (juce::roundToInt (value) - 1));

        post ({ "Length: " + juce::String (juce::roundToInt (value)), "arpgridlength" });
    };

    setUpLabel (followLabel, "Follow", juce::Justification::centredLeft);
    describe (followToggle, "Follow", "action.follow_scene");
    followToggle.setToggleState (context.requests.followPlayingScene,
                                 juce::dontSendNotification);
    addAndMakeVisible (followToggle);
    followToggle.onClick = [this] {
        context.requests.followPlayingScene = followToggle.getToggleState();
        refreshSceneButtons();
        post (ArpTabText::onOffFeedback ("Follow", followToggle.getToggleState(),
                                         "action.follow_scene"));
    };

    const auto gridTool = [this] (juce::TextButton& button,
                                  const juce::String& title,
                                  const juce::String& key,
                                  std::function<EditFeedback()> edit) {
        describe (button, title, key);
        addAndMakeVisible (button);
        button.onClick = [this, edit = std::move (edit)] { afterGridEdit (edit()); };
    };

    gridTool (shiftLeftButton, "Shift left", "action.shift_left",
              [this] { return GridEdit::shiftGrid (context.song, -1); });
    gridTool (shiftRightButton, "Shift right", "action.shift_right",
              [this] { return GridEdit::shiftGrid (context.song, 1); });
    gridTool (reverseButton, "Reverse", "action.reverse",
              [this] { return GridEdit::reverseGrid (context.song); });
    gridTool (clearButton, "Clear", "action.clear",
              [this] { return GridEdit::clearGrid (context.song); });
}

void ArpTab::buildScenes()
{
    for (int k = 0; k < sceneCount; ++k)
    {
        auto* button = sceneButtons.add (new SceneButton (k));
        describe (*button, "Scene " + juce::String (k + 1), "action.scene");
        button->onSceneClick = [this] (int index) { handleSceneClick (index); };
        addAndMakeVisible (button);
    }
}

void ArpTab::buildGrid()
{
    for (int row = 0; row < gridRows; ++row)
    {
        static const char* keys[] = { "row.degree", "row.degree", "row.degree",
                                      "row.chord", "row.step", "row.root" };
        auto* label = rowLabels.add (new juce::Label());
        setUpLabel (*label, gridRowName (row), juce::Justification::centredRight);

        for (int column = 0; column < gridColumns; ++column)
        {
            auto* cell = cells.add (new GateButton (row, column));
            describe (*cell,
                      juce::String (gridRowName (row)) + " row, step " + juce::String (column + 1),
                      keys[row]);
            cell->onCellClick = [this] (GateButton& button) {
                handleCellClick (button);
            };
            cell->onPress = [this] (GateButton& button, juce::Point<float> position) {
                handleCellPress (button, position);
            };
            cell->onDrag = [this] (GateButton& button, juce::Point<float> position) {
                return handleCellDrag (button, position);
            };
            cell->onRelease = [this] (GateButton&) { handleCellRelease(); };
            addAndMakeVisible (cell);
        }
    }

    for (int column = 0; column < gridColumns; ++column)
    {
        auto* cell = laneCells.add (new CcCellButton (column));
        cell->setHelpText (::describe ("action.cc_cell"));
        cell->onValueChange = [this] (CcCellButton& button, int value) {
            handleLaneValue (button.column, value);
        };
        cell->onLineDraw = [this] (juce::Point<float> position, bool first) {
            handleLaneLine (position, first);
        };
        addAndMakeVisible (cell);
    }

    describe (pencil, "Draw view", "action.cc_draw_view");
    pencil.onClick = [this] {
        const auto next = nextDrawView ({ drawView, editedLane });
        setDrawView (next.drawView, next.editedLane, true);
    };
    addAndMakeVisible (pencil);

    describe (laneMenuBox, "Modulation destination", {});
    addAndMakeVisible (laneMenuBox);

    const auto laneListener = [this] (const char* id) {
        auto* parameter = parameters.getParameter (id);
        return parameter == nullptr ? nullptr
                                    : std::make_unique<juce::ParameterAttachment> (
                                        *parameter, [this] (float) {
                                            handleLaneDestinationChange();
                                        });
    };
    lane1Attachment = laneListener (ParamIds::arpCcLaneNumber);
    lane2Attachment = laneListener (ParamIds::arpCcLane2Number);
}

//==============================================================================
int ArpTab::gridLength() const
{
    return juce::jlimit (1, gridColumns,
                         context.song.parameterIndex (ParamIds::arpGridLength) + 1);
}

void ArpTab::refreshGrid()
{
    const auto length = gridLength();
    const auto& song = context.song;

    for (auto* cell : cells)
    {
        cell->setCellValue (juce::jlimit (
            0, 13, song.liveCells()[(size_t) cell->row][(size_t) cell->column]));
        cell->setActive (cell->column < length);
    }

    bool ties = false;

    if (song.boolValue (ParamIds::arpTies))
        for (const auto& row : song.liveTies())
            for (int column = 0; column < length; ++column)
                ties = ties || row[(size_t) column] != 0;

    // Tie tails are drawn over the cells, so a change under them shows only
    // when the cell area repaints as a whole.
    if (ties || anyTies)
        repaint (layout.cellArea());

    anyTies = ties;
}

void ArpTab::refreshLane()
{
    const auto length = gridLength();
    const auto& song = context.song;
    const auto destination = song.parameterIndex (
        editedLane == 0 ? ParamIds::arpCcLaneNumber : ParamIds::arpCcLane2Number);

    for (auto* cell : laneCells)
    {
        const auto column = (size_t) cell->column;
        cell->setDrawView (drawView);
        cell->setValue (song.liveLanes()[(size_t) editedLane][column]);
        cell->setGhostValue (song.liveLanes()[(size_t) (1 - editedLane)][column]);
        cell->setActive (cell->column < length && destination != -2);
    }

    laneMenu.refresh (editedLane, song.boolValue (ParamIds::arpTies));
}

void ArpTab::refreshSceneButtons()
{
    const auto follow = context.requests.followPlayingScene;
    const auto selected =
        follow ? ArrangerWalk::playingScene (context.song,
                                             context.playback.getPlayheadStep())
               : context.song.currentSceneIndex();

    for (auto* button : sceneButtons)
        button->setSelected (button->index == selected);
}

void ArpTab::refreshAll()
{
    refreshGrid();
    refreshLane();
    refreshSceneButtons();
}

void ArpTab::setDrawView (bool on, int lane, bool postMessage)
{
    tieDrag.cancel();
    const DrawViewState state { on, on ? juce::jlimit (0, 1, lane) : 0 };
    drawView = state.drawView;
    editedLane = state.editedLane;
    pencil.setToggleState (drawView, juce::dontSendNotification);
    pencil.setLane (editedLane);
    resized();
    refreshLane();
    repaint();

    if (postMessage)
        post (drawViewFeedback (state));
}

void ArpTab::applyTheme()
{
    const auto& palette = ThemePalette::current();
    const auto labelColour = palette.text.withAlpha (0.8f);

    for (auto* label :
         { &swingLabel, &inputTitle, &bassLabel, &chordTypeLabel, &voicingLabel,
           &octaveLabel, &arpTitle, &modeLabel, &rateLabel, &octavesLabel,
           &gateLabel, &chordRowLabel, &lengthLabel, &followLabel })
        label->setColour (juce::Label::textColourId, labelColour);

    for (auto* label : rowLabels)
        label->setColour (juce::Label::textColourId, labelColour);

    swingSlider.setColour (juce::Slider::backgroundColourId, palette.inset);
    swingSlider.setColour (juce::Slider::trackColourId, palette.accent);
    swingSlider.setColour (juce::Slider::thumbColourId, palette.accent);

    pencil.setColour (juce::TextButton::buttonOnColourId, palette.accent);
    pencil.setColour (juce::TextButton::textColourOnId,
                      palette.accent.contrasting());

    lengthStepper.applyTheme();
    repaint();
}

//==============================================================================
void ArpTab::afterGridEdit (const EditFeedback& feedback)
{
    refreshAll();
    post (feedback);
}

void ArpTab::handleCellClick (GateButton& cell)
{
    if (drawView)
        return;

    // A click on the tail handle ends its drag instead.
    if (tieDrag.isOnHandle())
    {
        applyTieEdit (tieDrag.release());
        return;
    }

    auto& song = context.song;
    CellClickSettings settings;
    settings.tiesOn = song.boolValue (ParamIds::arpTies);
    settings.complex = song.boolValue (ParamIds::arpComplex);
    settings.scaleSize =
        currentScaleSize (song.intValue (ParamIds::root),
                          song.intValue (ParamIds::scale), song.customScale());
    settings.gridLength = gridLength();

    auto live = song.liveLayer();
    const auto result = clickCell (live.cells, live.ties, cell.row, cell.column, settings);

    if (result.changed)
    {
        song.setLiveLayer (live);
        refreshGrid();
    }

    post (result.feedback);
}

void ArpTab::handleCellPress (GateButton& cell, juce::Point<float> position)
{
    auto& song = context.song;

    if (drawView || ! song.boolValue (ParamIds::arpTies))
        return;

    const auto row = (size_t) cell.row;
    const auto length = gridLength();

    if (cell.column == length && tieDrag.beginOnHandle (song.liveCells()[row], song.liveTies()[row], cell.row, length, position.x))
        return;

    tieDrag.beginOnCell (song.liveCells()[row], song.liveTies()[row], cell.row,
                         cell.column, length);
}

bool ArpTab::handleCellDrag (GateButton&, juce::Point<float> position)
{
    if (! tieDrag.isActive())
        return false;

    if (tieDrag.isOnHandle())
        applyTieEdit (tieDrag.dragToX (position.x));
    else
        applyTieEdit (tieDrag.dragToColumn (
            tieDragColumnAt (position.x, (float) layout.firstCellX,
                             (float) layout.cellPitch, gridLength())));

    return tieDrag.hasMoved();
}

void ArpTab::handleCellRelease() { applyTieEdit (tieDrag.release()); }

void ArpTab::applyTieEdit (const std::optional<TieEdit>& edit)
{
    if (! edit.has_value())
        return;

    context.song.editLive ([&edit] (LiveLayer& live) {
        live.cells[(size_t) edit->row] = edit->cells;
        live.ties[(size_t) edit->row] = edit->ties;
    });
    refreshGrid();
    post (edit->feedback);
}

int ArpTab::spareHandleRowAt (juce::Point<float> position) const
{
    const auto length = gridLength();
    const auto spareLeft = layout.firstCellX + length * layout.cellPitch;

    if (drawView || length != gridColumns || ! context.song.boolValue (ParamIds::arpTies) || position.x < (float) spareLeft || position.x >= (float) (spareLeft + layout.cellPitch))
        return -1;

    return layout.rowAtY (juce::roundToInt (position.y));
}

void ArpTab::mouseDown (const juce::MouseEvent& e)
{
    // With all 16 columns active the handle is the spare space right of the grid.
    const auto row = spareHandleRowAt (e.position);

    if (row >= 0)
    {
        auto& song = context.song;
        tieDrag.beginOnHandle (song.liveCells()[(size_t) row],
                               song.liveTies()[(size_t) row], row, gridLength(),
                               e.position.x);
    }
}

void ArpTab::mouseDrag (const juce::MouseEvent& e)
{
    if (tieDrag.isOnHandle())
        applyTieEdit (tieDrag.dragToX (e.position.x));
}

void ArpTab::mouseUp (const juce::MouseEvent&)
{
    if (tieDrag.isOnHandle())
        applyTieEdit (tieDrag.release());
}

//==============================================================================
void ArpTab::handleLaneValue (int column, int value)
{
    context.song.editLive ([this, column, value] (LiveLayer& live) {
        live.lanes[(size_t) editedLane][(size_t) column] = value;
    });
    post ({ "Modulation " + juce::String (editedLane + 1) + " row, step " + juce::String (column + 1) + ": " + (value < 0 ? juce::String ("off") : juce::String (value)),
            "action.cc_cell" });
}

void ArpTab::handleLaneLine (juce::Point<float> position, bool first)
{
    if (first)
        laneStroke =
            LaneStroke ({ (float) layout.firstCellX, (float) layout.cellPitch });

    for (const auto& point : laneStroke.moveTo (position, first))
    {
        auto* cell = laneCells[point.column];
        cell->setValueFromY (point.y - (float) cell->getY());
    }
}

void ArpTab::handleLaneDestinationChange()
{
    refreshLane();
}

void ArpTab::postRateChoice (int index, int previousIndex)
{
    if (index != ParamIds::freeRateIndex)
        post ({ "Rate: " + rateMenu.getText(),
                previousIndex == ParamIds::freeRateIndex ? "arprate.fixed" : "arprate" });
}

std::unique_ptr<ChoiceAttachment> ArpTab::attachChoice (juce::ComboBox& box,
                                                        const juce::String& label,
                                                        const char* parameterId)
{
    return std::make_unique<ChoiceAttachment> (
        parameters, parameterId, box, [this, &box, label, parameterId] (int, int) {
            post (ArpTabText::choiceFeedback (label, parameterId, box.getText()));
        });
}

void ArpTab::handleSceneClick (int index)
{
    auto& song = context.song;

    if (index == song.currentSceneIndex())
        return;

    // Posted first: the switch opens the quiet window that would swallow it.
    post ({ "Scene " + juce::String (index + 1), "action.scene" });
    song.switchScene (index);
    shownScene = song.currentSceneIndex();
    refreshAll();
}

//==============================================================================
void ArpTab::timerCallback()
{
    if (tiesChangePending.exchange (false))
        handleTiesChange();

    if (complexChangePending.exchange (false))
        handleComplexChange (context.song.boolValue (ParamIds::arpComplex));

    followPlayingScene();
    updatePlayhead();

    auto& song = context.song;
    const auto revision = song.sceneRevision();

    if (song.currentSceneIndex() != shownScene || revision != shownSceneRevision)
    {
        shownScene = song.currentSceneIndex();
        shownSceneRevision = revision;
        refreshAll();
    }

    if (context.requests.followPlayingScene)
    {
        const auto marker = Arrangement::activeMarkerAt (
            song.markers(), context.playback.getPlayheadStep());

        if (marker != shownMarker)
        {
            shownMarker = marker;
            refreshAll();
        }
    }
    else
    {
        shownMarker = -2;
    }

    serveGeneratorRequests();
    updateForcedValues();
}

void ArpTab::followPlayingScene()
{
    if (! context.requests.followPlayingScene)
        return;

    auto& song = context.song;
    const auto playing =
        ArrangerWalk::playingScene (song, context.playback.getPlayheadStep());

    if (playing != song.currentSceneIndex())
    {
        song.switchScene (playing);
        shownScene = song.currentSceneIndex();
        refreshAll();
    }
}

void ArpTab::updatePlayhead()
{
    const auto& song = context.song;
    const auto step = context.playback.getPlayheadStep();

    PlayheadState state;
    state.playing = context.playback.isTransportPlaying() && song.boolValue (ParamIds::arpEnabled);
    state.playingScene = ArrangerWalk::playingScene (song, step);
    state.showsPlayingScene = context.requests.followPlayingScene || state.playingScene == song.currentSceneIndex();
    state.column =
        playheadColumn (song.markers(), song.boolValue (ParamIds::arpArrangerEnabled),
                        step, song.intValue (ParamIds::arpRate), gridLength());

    if (state != shownPlayhead)
    {
        repaintPlayhead (shownPlayhead);
        shownPlayhead = state;
        repaintPlayhead (shownPlayhead);
    }
}

void ArpTab::repaintPlayhead (const PlayheadState& state)
{
    if (! state.playing)
        return;

    if (state.column >= 0)
        repaint (layout.playheadBounds (state.column));

    if (state.playingScene >= 0 && state.playingScene < sceneCount)
        repaint (layout.scenes[(size_t) state.playingScene].expanded (5));
}

void ArpTab::serveGeneratorRequests()
{
    for (const auto& feedback : performPendingGeneratorRequests (context.song, context.requests, random))
        afterGridEdit (feedback);
}

ArpTab::ForcedValues ArpTab::forcedValuesAtPlayhead() const
{
    ForcedValues values {};
    const auto& song = context.song;

    if (! song.boolValue (ParamIds::arpArrangerEnabled) || ! shownPlayhead.showsPlayingScene)
        return values;

    const auto slot = Arrangement::activeMarkerAt (
        song.markers(), context.playback.getPlayheadStep());

    if (slot < 0)
        return values;

    for (const auto& action : song.markers()[(size_t) slot].actions)
        if (action.action == ActionKind::param && action.paramKind >= 0 && action.paramKind < (int) values.size())
            values[(size_t) action.paramKind] = action.paramValue;

    return values;
}

void ArpTab::updateForcedValues()
{
    const auto values = forcedValuesAtPlayhead();

    if (values == shownForcedValues)
        return;

    shownForcedValues = values;
    showForcedValues (values);
}

void ArpTab::showForcedValues (const ForcedValues& values)
{
    const auto& song = context.song;
    const auto shown = [&values, &song] (int kind, const char* id) -> float {
        const auto& forced = values[(size_t) kind];
        return forced.has_value() ? (float) *forced : song.plainValue (id);
    };
    const auto select = [] (juce::ComboBox& box, float index) {
        box.setSelectedItemIndex (juce::roundToInt (index),
                                  juce::dontSendNotification);
    };

    inputToggle.setToggleState (
        shown (ParamKind::input, ParamIds::arpInputEnabled) > 0.5f,
        juce::dontSendNotification);
    select (bassMenu, shown (ParamKind::bass, ParamIds::arpAddBass));
    select (chordTypeMenu, shown (ParamKind::chordType, ParamIds::arpChordType));
    select (voicingMenu, shown (ParamKind::voicing, ParamIds::arpVoicing));
    arpToggle.setToggleState (shown (ParamKind::arpOn, ParamIds::arpEnabled) > 0.5f,
                              juce::dontSendNotification);
    select (modeMenu, shown (ParamKind::mode, ParamIds::arpMode));
    select (rateMenu, shown (ParamKind::rate, ParamIds::arpRate));

    // Param actions store the Octave as 0..4 and the Octaves as 0..5.
    const auto& octave = values[(size_t) ParamKind::octave];
    octaveKnob.setValue (octave.has_value() ? *octave - 2
                                            : song.plainValue (ParamIds::arpOctave),
                         juce::dontSendNotification);
    const auto& octaves = values[(size_t) ParamKind::octaves];
    octavesKnob.setValue (octaves.has_value()
                              ? *octaves + 1
                              : song.plainValue (ParamIds::arpOctaves),
                          juce::dontSendNotification);
    const auto& gate = values[(size_t) ParamKind::gate];
    gateKnob.setValue (gate.has_value() ? ArrangerWalk::gateForIndex (*gate)
                                        : song.plainValue (ParamIds::arpGate),
                       juce::dontSendNotification);
}

//==============================================================================
void ArpTab::parameterChanged (const juce::String& parameterID, float)
{
    (parameterID == ParamIds::arpTies ? tiesChangePending : complexChangePending) = true;
}

void ArpTab::handleTiesChange()
{
    tieDrag.cancel();
    resized();
    refreshGrid();
    refreshLane();
    repaint();
}

void ArpTab::handleComplexChange (bool complex)
{
    if (! complex)
        GridEdit::enforceSingleVoice (context.song);

    resized();
    refreshGrid();
    refreshLane();
    repaint();
}

//==============================================================================
void ArpTab::resized()
{
    const auto& song = context.song;
    const auto ties = song.boolValue (ParamIds::arpTies);
    layout = ArpTabLayout::compute (
        getWidth(), getHeight(),
        { ties, song.boolValue (ParamIds::arpComplex), drawView });

    spiceKnob.setBounds (layout.spice);
    randomizeButton.setBounds (layout.randomize);
    mutateButton.setBounds (layout.mutate);
    scopeMenu.setBounds (layout.scope);
    swingLabel.setBounds (layout.swingLabel);
    swingSlider.setBounds (layout.swing);
    copyButton.setBounds (layout.copy);
    pasteButton.setBounds (layout.paste);
    undoRedo.setBounds (layout.undoRedo);

    inputTitle.setBounds (layout.inputTitle);
    inputToggle.setBounds (layout.inputToggle);
    arpTitle.setBounds (layout.arpTitle);
    arpToggle.setBounds (layout.arpToggle);

    const std::pair<juce::Label*, juce::Component*> inputColumns[] = {
        { &bassLabel, &bassMenu },
        { &chordTypeLabel, &chordTypeMenu },
        { &voicingLabel, &voicingMenu },
        { &octaveLabel, &octaveKnob }
    };
    const std::pair<juce::Label*, juce::Component*> arpColumns[] = {
        { &modeLabel, &modeMenu },
        { &rateLabel, &rateMenu },
        { &octavesLabel, &octavesKnob },
        { &gateLabel, &gateKnob },
        { &chordRowLabel, &chordRowMenu }
    };

    const auto place =
        [] (const std::pair<juce::Label*, juce::Component*>& column,
            const ArpTabLayout::Column& bounds) {
            column.first->setBounds (bounds.label);
            column.second->setBounds (dynamic_cast<juce::Slider*> (column.second) != nullptr
                                          ? bounds.knob
                                          : bounds.comboBox);
        };

    for (size_t i = 0; i < std::size (inputColumns); ++i)
        place (inputColumns[i], layout.inputColumns[i]);

    for (size_t i = 0; i < std::size (arpColumns); ++i)
        place (arpColumns[i], layout.arpColumns[i]);

    lengthLabel.setBounds (layout.lengthLabel);
    lengthStepper.setBounds (layout.lengthStepper);
    followLabel.setBounds (layout.followLabel);
    followToggle.setBounds (layout.followToggle.withSizeKeepingCentre (28, 24));
    shiftLeftButton.setBounds (layout.shiftLeft);
    shiftRightButton.setBounds (layout.shiftRight);
    reverseButton.setBounds (layout.reverse);
    clearButton.setBounds (layout.clear);

    const auto complex = song.boolValue (ParamIds::arpComplex);

    for (int row = 0; row < gridRows; ++row)
    {
        auto* label = rowLabels[row];
        const auto bounds = layout.rowLabelBounds (row);
        label->setBounds (bounds);
        label->setVisible (! bounds.isEmpty());

        if (row <= GridRow::degree)
            label->setText (complex ? "Degree " + juce::String (3 - row)
                                    : juce::String ("Degree"),
                            juce::dontSendNotification);
    }

    for (auto* cell : cells)
    {
        const auto bounds = layout.cellBounds (cell->row, cell->column);
        cell->setBounds (bounds);
        cell->setVisible (! bounds.isEmpty());
    }

    for (auto* cell : laneCells)
        cell->setBounds (layout.laneCellBounds (cell->column));

    pencil.setBounds (layout.pencil);
    laneMenuBox.setBounds (layout.laneMenu);

    for (auto* button : sceneButtons)
        button->setBounds (layout.scenes[(size_t) button->index]);
}

void ArpTab::paint (juce::Graphics& g)
{
    const auto& palette = ThemePalette::current();
    g.fillAll (palette.background);

    for (const auto& card : { layout.toolbarCard, layout.inputCard, layout.arpCard,
                              layout.gridCard })
        paintCard (g, card.toFloat());

    if (drawView)
        paintLaneScale (g);

    if (! shownPlayhead.playing)
        return;

    auto highlight = palette.accent.withAlpha (0.35f);

    if (shownPlayhead.column >= 0)
    {
        const auto column = shownPlayhead.showsPlayingScene
                                ? highlight
                                : highlight.withMultipliedSaturation (0.25f);
        g.setColour (column);
        g.fillRoundedRectangle (
            layout.playheadBounds (shownPlayhead.column).toFloat(), 5.0f);
    }

    if (shownPlayhead.playingScene >= 0 && shownPlayhead.playingScene < sceneCount)
    {
        g.setColour (highlight);
        g.fillRoundedRectangle (
            layout.scenes[(size_t) shownPlayhead.playingScene].expanded (4).toFloat(),
            5.0f);
    }
}

void ArpTab::paintLaneScale (juce::Graphics& g)
{
    const auto lane = laneCells[0]->getBounds().toFloat();
    const auto clearZone = laneClearZoneHeight (lane.getHeight(), true);
    const auto usable = lane.getHeight() - clearZone;
    const auto area = layout.laneLabelArea().toFloat();

    g.setColour (ThemePalette::current().text.withAlpha (0.8f));
    g.setFont (juce::Font (15.0f));
    g.drawText ("64",
                juce::Rectangle<float> (area.getX(),
                                        lane.getY() + usable / 2.0f - 8.0f,
                                        area.getWidth(), 16.0f),
                juce::Justification::centredRight, false);
    g.drawText ("Off",
                juce::Rectangle<float> (
                    area.getX(), lane.getY() + usable + clearZone / 2.0f - 8.0f,
                    area.getWidth(), 16.0f),
                juce::Justification::centredRight, false);
}

void ArpTab::paintOverChildren (juce::Graphics& g)
{
    if (! drawView && anyTies && context.song.boolValue (ParamIds::arpTies))
        paintTieTails (g);
}

void ArpTab::paintTieTails (juce::Graphics& g)
{
    const auto& song = context.song;
    const auto& palette = ThemePalette::current();
    const auto length = gridLength();

    for (int row = 0; row < gridRows; ++row)
    {
        if (layout.cellBounds (row, 0).isEmpty())
            continue;

        const auto& rowCells = song.liveCells()[(size_t) row];
        const auto& rowTies = song.liveTies()[(size_t) row];

        for (int start = 0; start < length; ++start)
        {
            const auto tail = RowTies::tailLength (rowCells, rowTies, start, length);

            if (tail == 0)
                continue;

            // A tail that wraps ends on the spare column, which says how far it
            // holds.
            const auto wraps = start + tail >= length;
            const auto last = wraps ? length : start + tail;
            const auto first = layout.cellBounds (row, start);
            const auto shape =
                first.getUnion (first.translated ((last - start) * layout.cellPitch, 0))
                    .toFloat();

            g.setColour (GateButton::litColour (row));
            g.fillRoundedRectangle (shape, 3.0f);
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.drawRoundedRectangle (shape, 3.0f, 1.0f);

            g.setColour (palette.litText);
            g.setFont (juce::Font (11.0f, juce::Font::bold));
            g.drawText (GateButton::cellText (row, rowCells[(size_t) start]), first,
                        juce::Justification::centred, false);

            if (wraps)
            {
                const auto card = first.translated ((last - start) * layout.cellPitch, 0)
                                      .toFloat()
                                      .reduced (3.0f);
                g.setColour (palette.panel);
                g.fillRoundedRectangle (card, 3.0f);
                g.setColour (palette.text);
                g.setFont (juce::Font (12.0f, juce::Font::bold));
                g.drawText (juce::String (tail), card, juce::Justification::centred,
                            false);
            }
        }
    }
}
