#pragma once

#include "editor/arp/ArpCards.h"
#include "editor/arp/ArpTabLayout.h"
#include "editor/arp/ArpToolbar.h"
#include "editor/arp/ForcedValues.h"
#include "editor/arp/GridPageButtons.h"
#include "editor/arp/GridToolRow.h"
#include "editor/arp/PlayheadHighlight.h"
#include "editor/arp/SceneStrip.h"
#include "editor/arp/StepGrid.h"

#include <juce_audio_processors/juce_audio_processors.h>

class EditorServices;
class ParameterWatcher;
struct EditorContext;

// The first tab: the toolbar, the Input and Arp cards, the grid's tool row,
// the step grid and the scene row, laid out together and kept in step with
// the song and the playhead. Message thread.
class ArpTab final : public juce::Component
{
public:
    explicit ArpTab (EditorServices& services);
    ~ArpTab() override;

    // One pass of the window's timer.
    void tick();

    // The height a narrow tab's content needs at that width, 0 when it
    // fills any height; and the call when that height changes.
    int getContentHeight (int width) const;
    std::function<void()> onContentHeightChange;

    void watchParameters (ParameterWatcher& watcher);

    void refreshGrid() { grid.refreshGrid(); }
    void refreshLane() { grid.refreshLane(); }
    void setDrawView (bool on, int lane, bool postMessage) { grid.setDrawView (on, lane, postMessage); }
    void refreshSceneButtons() { scenes.refresh(); }
    void applyTheme();

    bool isDrawView() const noexcept { return grid.isDrawView(); }
    int getEditedLane() const noexcept { return grid.getEditedLane(); }
    const ArpTabLayout& getLayout() const noexcept { return layout; }
    int getPlayheadColumn() const noexcept { return shownPlayhead.column; }

    // The controls a test or the screenshot pass reaches directly: popups
    // and dialogs are not reachable through mouse events alone.
    juce::ComboBox& getScopeMenu() noexcept { return toolbar.getScopeMenu(); }
    ItemPickComboBox& getRateMenu() noexcept { return cards.getRateMenu(); }
    ItemPickComboBox& getLaneMenu() noexcept { return grid.getLaneMenu(); }
    juce::Slider& getSpiceKnob() noexcept { return toolbar.getSpiceKnob(); }
    juce::ToggleButton& getFollowToggle() noexcept { return gridTools.getFollowToggle(); }
    juce::ComboBox& getModeMenu() noexcept { return cards.getModeMenu(); }
    juce::Button& getPencil() noexcept { return grid.getPencil(); }
    StepperControl& getLengthStepper() noexcept { return gridTools.getLengthStepper(); }
    GateButton& getCell (int row, int column) noexcept { return grid.getCell (row, column); }
    CcCellButton& getLaneCell (int column) noexcept { return grid.getLaneCell (column); }
    SceneButton& getSceneButton (int index) noexcept { return scenes.getSceneButton (index); }
    juce::Button& getPageButton (int page) noexcept { return pageButtons.getButton (page); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void refreshAll();
    void afterGridEdit (const EditFeedback& feedback);
    void showSwitchedScene();

    void followPlayingScene();
    void updatePlayhead();
    void serveGeneratorRequests();
    void updateForcedValues();

    void handleTiesChange();
    void handleComplexChange (bool complex);
    ArpTabLayout::Options layoutOptions() const;

    EditorServices& services;
    EditorContext& context;
    juce::AudioProcessorValueTreeState& parameters;

    // Shared by every panel, which places its parts by it.
    ArpTabLayout layout;
    juce::Random random;

    ArpToolbar toolbar;
    GridToolRow gridTools;
    ArpCards cards;
    SceneStrip scenes;
    StepGrid grid;
    GridPageButtons pageButtons { layout };
    int gridPage = 0;
    int shownContentHeight = 0;

    // Remembered for change detection by the timer.
    int shownScene = -1;
    int shownContentRevision = -1;
    PlayheadHighlight shownPlayhead;
    int shownMarker = -2;
    ForcedValues shownForcedValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpTab)
};
