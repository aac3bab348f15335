// The screens the screenshot pass shoots, in order. To add a screen, append a
// ScreenshotShot to the list below: a name (the PNG's file stem, lower case
// with dashes, e.g. "arp-tab-expanded"), a prepare function that puts the
// window in that state through the ShotStage (select a tab, open a panel or
// dialog, set parameters), and, when the state would leak into the next
// shot, a cleanup function. The pass shoots each shot in the light and the
// dark theme at 100 % and 150 %, with a chord held and the transport
// playing, and writes <name>-<theme>-<percent>.png.
#include "pass/ScreenshotShots.h"

#include "editor/EditorServices.h"
#include "editor/MainView.h"
#include "editor/PresetControls.h"
#include "editor/presets/PresetPanel.h"
#include "editor/presets/PresetSaveDialog.h"
#include "editor/scale/ScaleEditorPanel.h"
#include "editor/settings/SettingsTab.h"
#include "editor/widgets/InlineDialog.h"
#include "pass/ArpTabShots.h"
#include "pass/ArrangerShots.h"

#include <memory>
#include <vector>

namespace
{
// What a shot lays over the window when the real state cannot be made
// without touching the user's files or the wrapper: removed by its cleanup.
std::unique_ptr<juce::Component> overlay;

void removeOverlay (ShotStage& stage)
{
    if (overlay != nullptr)
        stage.view.removeChildComponent (overlay.get());

    overlay.reset();
}

// The header as after loading one of the made-up presets: its box lists
// them and names the one, and its button edits it.
void nameInHeader (PresetControls& controls, const std::vector<PresetEntry>& entries, int index)
{
    controls.presetBox.clear (juce::dontSendNotification);

    for (size_t i = 0; i < entries.size(); ++i)
        controls.presetBox.addItem (entries[i].name, (int) i + 1);

    controls.presetBox.setSelectedId (index + 1, juce::dontSendNotification);
    controls.saveButton.setButtonText ("Edit");
}

// A preset panel over made-up user presets, so the user's own file is
// neither read into the picture nor written. It marks the preset the header
// names; on the User tab with presets that is the second made-up one.
void showPresetPanel (ShotStage& stage, bool userTab, bool withUserPresets)
{
    auto& library = stage.services.context().presets;
    auto& controls = stage.view.getHeader().presets;
    std::vector<PresetEntry> entries (library.entries().begin(), library.entries().begin() + library.factoryCount());

    if (withUserPresets)
    {
        for (auto* name : { "Evening Walk", "Night Drive", "Tide Pool" })
        {
            PresetEntry entry;
            entry.name = name;
            entries.push_back (entry);
        }
    }

    if (userTab && withUserPresets)
        nameInHeader (controls, entries, library.factoryCount() + 1);

    auto panel = std::make_unique<PresetPanel> (entries, library.factoryCount(), controls.presetBox.getSelectedId() - 1, userTab);
    stage.view.addAndMakeVisible (*panel);
    // As the window does: its colours come from the window it is now in.
    panel->applyTheme();
    panel->setBounds (stage.view.getLocalBounds());
    const auto& header = stage.view.getHeader();
    panel->setAnchor (PresetPanelLayout::anchorFor (stage.view.getLocalArea (&header, controls.presetBox.getBounds()), stage.view.getLocalArea (&header, controls.previousButton.getBounds())), stage.view.getHeight() - MainView::headerHeight);
    overlay = std::move (panel);
}

// The header lists the library again, with the preset it had selected.
void removePresetPanel (ShotStage& stage)
{
    removeOverlay (stage);
    stage.view.getHeader().presets.refreshPresetBox();
}

void showScaleEditor (ShotStage& stage, int width)
{
    stage.view.openScaleEditor();

    for (auto* child : stage.view.getChildren())
        if (auto* panel = dynamic_cast<ScaleEditorPanel*> (child); panel != nullptr && width > 0)
            panel->setBounds (panel->getBounds().withWidth (width));
}

// The Settings tab as the other wrapper builds it: its columns are fixed
// when the tab is made.
class WrapperServices final : public EditorServices, private StandaloneTransport
{
public:
    WrapperServices (EditorServices& realServices, bool standalone)
        : inner (realServices), shownContext (realServices.context())
    {
        shownContext.standalone = standalone ? this : nullptr;
    }

    EditorContext& context() noexcept override { return shownContext; }
    ParameterWatcher& parameterWatcher() noexcept override { return inner.parameterWatcher(); }
    using EditorServices::postMessage;
    void postMessage (const juce::String&, const juce::String&) override {}
    InlineDialog& showInlineDialog (const juce::String& title, const juce::String& message) override { return inner.showInlineDialog (title, message); }
    void undo() override {}
    void redo() override {}

private:
    bool isPlaying() const noexcept override { return true; }
    void setPlaying (bool) override {}
    double getTempo() const noexcept override { return 120.0; }
    void setTempo (double) override {}

    EditorServices& inner;
    EditorContext shownContext;
};

class WrapperSettingsTab final : public juce::Component
{
public:
    WrapperSettingsTab (EditorServices& services, bool standalone)
        : shownServices (services, standalone)
    {
        addAndMakeVisible (tab);
    }

    // The tab as large as the real one, shown through this component's
    // bounds: on a phone the page scrolls, and only its visible part is
    // in the picture.
    void showTab (juce::Rectangle<int> tabArea, juce::Rectangle<int> visibleArea)
    {
        setBounds (visibleArea);
        tab.setBounds (tabArea - visibleArea.getPosition());
    }

private:
    WrapperServices shownServices;
    SettingsTab tab { shownServices };
};

void showSettingsTabAs (ShotStage& stage, bool standalone)
{
    stage.selectTab ("Settings");
    auto& tabs = stage.view.getTabs();
    auto* content = tabs.getTabContentComponent (tabs.getCurrentTabIndex());
    auto tab = std::make_unique<WrapperSettingsTab> (stage.services, standalone);
    stage.view.addAndMakeVisible (*tab);

    if (content != nullptr)
    {
        const auto tabArea = stage.view.getLocalArea (content->getParentComponent(), content->getBounds());
        auto& page = stage.view.getPageViewport();
        const auto visible = page.isShowing() ? stage.view.getLocalArea (&page, page.getLocalBounds()) : tabArea;
        tab->showTab (tabArea, tabArea.getIntersection (visible));
    }

    overlay = std::move (tab);
}

void ignoreMessage (const juce::String&, const juce::String&) {}

void showSampleDialog (ShotStage& stage)
{
    auto& dialog = stage.services.showInlineDialog ("Save Preset", "Name for the preset:");
    dialog.addTextEditor ("name", "Evening Walk", "Preset name:");
    dialog.addButton ("Save As", 1);
    dialog.addButton ("Cancel", 0);
    dialog.onResult = [] (int, InlineDialog* d) { d->close(); };
}
} // namespace

std::vector<ScreenshotShot> screenshotShots()
{
    std::vector<ScreenshotShot> shots {
        { "arp-tab", [] (ShotStage& s) { s.selectTab ("Arp"); } },
        { "arranger-tab", [] (ShotStage& s) { s.selectTab ("Arranger"); } },
        { "settings-tab", [] (ShotStage& s) { s.selectTab ("Settings"); } },
        { "inline-dialog",
          [] (ShotStage& s) {
              s.selectTab ("Arp");
              showSampleDialog (s);
          },
          [] (ShotStage& s) { s.closeOverlays(); } },
        { "root-menu",
          [] (ShotStage& s) { s.view.getHeader().rootMenu.showPopup(); },
          [] (ShotStage& s) { s.closeOverlays(); },
          400 },
        { "scale-menu",
          [] (ShotStage& s) { s.view.getHeader().scaleMenu.showPopup(); },
          [] (ShotStage& s) { s.closeOverlays(); },
          400 },
        { "preset-panel-system", [] (ShotStage& s) { showPresetPanel (s, false, true); }, removePresetPanel },
        { "preset-panel-user", [] (ShotStage& s) { showPresetPanel (s, true, true); }, removePresetPanel },
        { "preset-panel-user-empty", [] (ShotStage& s) { showPresetPanel (s, true, false); }, removePresetPanel },
        { "save-dialog-factory",
          [] (ShotStage& s) { PresetSaveDialog::openFor (s.services, s.view.getHeader().presets, ignoreMessage, {}, {}); },
          [] (ShotStage& s) { s.closeOverlays(); } },
        { "save-dialog-user",
          [] (ShotStage& s) { PresetSaveDialog::openFor (s.services, s.view.getHeader().presets, ignoreMessage, "00000000", "Evening Walk"); },
          [] (ShotStage& s) { s.closeOverlays(); } },
        { "delete-confirmation",
          [] (ShotStage& s) { PresetSaveDialog::confirmDelete (s.services, s.view.getHeader().presets, ignoreMessage, "00000000", "Evening Walk"); },
          [] (ShotStage& s) { s.closeOverlays(); } },
        { "scale-editor", [] (ShotStage& s) { showScaleEditor (s, 0); }, [] (ShotStage& s) { s.view.closeScaleEditor(); } },
        { "scale-editor-narrow", [] (ShotStage& s) { showScaleEditor (s, 480); }, [] (ShotStage& s) { s.view.closeScaleEditor(); } },
        { "settings-tab-standalone", [] (ShotStage& s) { showSettingsTabAs (s, true); }, removeOverlay },
        { "settings-tab-plugin", [] (ShotStage& s) { showSettingsTabAs (s, false); }, removeOverlay },
    };

    for (auto& shot : arpTabShots())
        shots.push_back (std::move (shot));

    appendArrangerShots (shots);
    return shots;
}
