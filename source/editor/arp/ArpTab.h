#pragma once

#include "editor/arp/ArpTabLayout.h"
#include "editor/arp/CcCellButton.h"
#include "editor/arp/GateButton.h"
#include "editor/arp/LaneDestinationMenu.h"
#include "editor/arp/LaneStroke.h"
#include "editor/arp/PencilButton.h"
#include "editor/arp/SceneButton.h"
#include "editor/arp/TieDrag.h"
#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/ItemPickComboBox.h"
#include "editor/widgets/StepperControl.h"
#include "editor/widgets/ChoiceAttachment.h"
#include "editor/widgets/SliderAttachment.h"
#include "editor/widgets/SpiceKnob.h"
#include "editor/widgets/ToggleAttachment.h"
#include "editor/widgets/UndoRedoButtons.h"
#include "generators/GridEdit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>

class EditorServices;
class ParameterWatcher;
struct EditorContext;

// The first tab: the current scene's Input and Arp settings, its step grid
// with ties, the modulation lanes and the draw view, the scene row, and the
// Randomize, Mutate, Spice and grid tools. Message thread.
class ArpTab final : public juce::Component
{
public:
    explicit ArpTab (EditorServices& services);
    ~ArpTab() override;

    // One pass of the window's timer.
    void tick();
    void watchParameters (ParameterWatcher& watcher);

    void refreshGrid();
    void refreshLane();
    void setDrawView (bool on, int lane, bool postMessage);
    void refreshSceneButtons();
    void applyTheme();

    bool isDrawView() const noexcept { return drawView; }
    int getEditedLane() const noexcept { return editedLane; }
    const ArpTabLayout& getLayout() const noexcept { return layout; }
    int getPlayheadColumn() const noexcept { return shownPlayhead.column; }

    // The controls a test or the screenshot pass reaches directly: popups
    // and dialogs are not reachable through mouse events alone.
    juce::ComboBox& getScopeMenu() noexcept { return scopeMenu; }
    ItemPickComboBox& getRateMenu() noexcept { return rateMenu; }
    ItemPickComboBox& getLaneMenu() noexcept { return laneMenuBox; }
    juce::Slider& getSpiceKnob() noexcept { return spiceKnob; }
    juce::ToggleButton& getFollowToggle() noexcept { return followToggle; }
    juce::ComboBox& getModeMenu() noexcept { return modeMenu; }
    juce::Button& getPencil() noexcept { return pencil; }
    StepperControl& getLengthStepper() noexcept { return lengthStepper; }
    GateButton& getCell (int row, int column) noexcept
    {
        return *cells[row * gridColumns + column];
    }
    CcCellButton& getLaneCell (int column) noexcept { return *laneCells[column]; }
    SceneButton& getSceneButton (int index) noexcept
    {
        return *sceneButtons[index];
    }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    struct PlayheadState
    {
        int column = -1;
        bool playing = false;
        bool showsPlayingScene = true;
        int playingScene = 0;

        bool operator!= (const PlayheadState& other) const
        {
            return column != other.column || playing != other.playing || showsPlayingScene != other.showsPlayingScene || playingScene != other.playingScene;
        }
    };

    // Values a marker forces on the Input and Arp controls, by Param kind.
    using ForcedValues = std::array<std::optional<int>, 10>;

    void buildToolbar();
    void buildInputCard();
    void buildArpCard();
    void buildGridControls();
    void buildScenes();
    void buildGrid();

    void setUpComboBox (juce::ComboBox& box, juce::Label& label,
                        const juce::String& text, const char* parameterId);
    // Binds a menu whose user picks post "label: choice".
    std::unique_ptr<ChoiceAttachment> attachChoice (juce::ComboBox& box,
                                                    const juce::String& label,
                                                    const char* parameterId);
    void setUpKnob (juce::Slider& knob, juce::Label& label,
                    const juce::String& text);
    void setUpLabel (juce::Label& label, const juce::String& text,
                     juce::Justification justification);
    void describe (juce::Component& component, const juce::String& title,
                   const juce::String& key);
    void post (const EditFeedback& feedback);

    void handleCellClick (GateButton& cell);
    void handleCellPress (GateButton& cell, juce::Point<float> position);
    bool handleCellDrag (GateButton& cell, juce::Point<float> position);
    void handleCellRelease();
    void applyTieEdit (const std::optional<TieEdit>& edit);
    int gridLength() const;
    int spareHandleRowAt (juce::Point<float> position) const;

    void handleLaneValue (int column, int value);
    void handleLaneLine (juce::Point<float> position, bool first);
    void handleLaneDestinationChange();

    // A fixed rate picked by the user; leaving Free has its own text.
    void postRateChoice (int index, int previousIndex);
    void handleSceneClick (int index);
    void refreshAll();
    void afterGridEdit (const EditFeedback& feedback);

    void followPlayingScene();
    void updatePlayhead();
    void serveGeneratorRequests();
    void updateForcedValues();
    ForcedValues forcedValuesAtPlayhead() const;
    void showForcedValues (const ForcedValues& values);
    void repaintPlayhead (const PlayheadState& state);

    void handleTiesChange();
    void handleComplexChange (bool complex);

    void paintTieTails (juce::Graphics&);
    void paintLaneScale (juce::Graphics&);

    EditorServices& services;
    EditorContext& context;
    juce::AudioProcessorValueTreeState& parameters;

    // Toolbar.
    SpiceKnob spiceKnob;
    juce::TextButton randomizeButton { "Randomize" }, mutateButton { "Mutate" };
    juce::ComboBox scopeMenu;
    juce::Label swingLabel;
    juce::Slider swingSlider;
    juce::TextButton copyButton { "Copy" }, pasteButton { "Paste" };
    UndoRedoButtons undoRedo;

    // Input card.
    juce::Label inputTitle;
    FilledToggleButton inputToggle;
    juce::Label bassLabel, chordTypeLabel, voicingLabel, octaveLabel;
    juce::ComboBox bassMenu, chordTypeMenu, voicingMenu;
    juce::Slider octaveKnob;

    // Arp card.
    juce::Label arpTitle;
    FilledToggleButton arpToggle;
    juce::Label modeLabel, rateLabel, octavesLabel, gateLabel, chordRowLabel;
    juce::ComboBox modeMenu, chordRowMenu;
    ItemPickComboBox rateMenu;
    juce::Slider octavesKnob, gateKnob;

    // Grid control row.
    juce::Label lengthLabel, followLabel;
    StepperControl lengthStepper;
    FilledToggleButton followToggle;
    juce::TextButton shiftLeftButton { "<" }, shiftRightButton { ">" },
        reverseButton { "Reverse" }, clearButton { "Clear" };

    // Grid and lane.
    juce::OwnedArray<GateButton> cells;
    juce::OwnedArray<CcCellButton> laneCells;
    juce::OwnedArray<juce::Label> rowLabels;
    PencilButton pencil;
    ItemPickComboBox laneMenuBox;
    LaneDestinationMenu laneMenu;
    juce::OwnedArray<SceneButton> sceneButtons;

    std::unique_ptr<SliderAttachment> spiceAttachment, swingAttachment, octaveAttachment,
        octavesAttachment, gateAttachment;
    std::unique_ptr<ChoiceAttachment> bassAttachment, chordTypeAttachment,
        voicingAttachment, modeAttachment, rateAttachment, chordRowAttachment;
    std::unique_ptr<ToggleAttachment> inputAttachment, arpAttachment;
    std::unique_ptr<juce::ParameterAttachment> scopeAttachment, lengthAttachment,
        freeHzAttachment, lane1Attachment, lane2Attachment;

    ArpTabLayout layout;
    bool drawView = false;
    int editedLane = 0;
    bool anyTies = false;
    TieDrag tieDrag;
    LaneStroke laneStroke { {} };
    GridClipboard clipboard;
    juce::Random random;

    // Remembered for change detection by the timer.
    int shownScene = -1;
    int shownSceneRevision = -1;
    PlayheadState shownPlayhead;
    int shownMarker = -2;
    ForcedValues shownForcedValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpTab)
};
