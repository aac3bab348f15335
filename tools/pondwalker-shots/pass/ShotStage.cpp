#include "pass/ScreenshotShot.h"

#include "editor/EditorServices.h"
#include "editor/MainView.h"
#include "editor/widgets/InlineDialog.h"
#include "model/ParameterIds.h"

void ShotStage::selectTab (const juce::String& name) const
{
    auto& tabs = view.getTabs();
    const auto index = tabs.getTabNames().indexOf (name);

    if (index >= 0)
        tabs.setCurrentTabIndex (index);
}

void ShotStage::loadPreset (const juce::String& id) const
{
    auto& library = services.context().presets;

    if (! library.loadById (id))
        return;

    auto& controls = view.getHeader().presets;
    controls.presetBox.setSelectedId (library.indexOf (id) + 1, juce::dontSendNotification);
    controls.updateSelectionState();
}

void ShotStage::closeOverlays() const
{
    juce::PopupMenu::dismissAllActiveMenus();

    for (int i = window.getNumChildComponents(); --i >= 0;)
        if (auto* dialog = dynamic_cast<InlineDialog*> (window.getChildComponent (i)))
            dialog->close();
}

CleanState ShotStage::captureCleanState() const
{
    return { services.context().song.makeSnapshot(), view.getHeader().presets.presetBox.getSelectedId(),
             view.getInfoBar().getMessage() };
}

void ShotStage::returnTo (const CleanState& clean) const
{
    closeOverlays();
    view.closeScaleEditor();
    view.closePresetPanel (-1);
    services.context().song.restoreSnapshot (clean.song);

    auto& controls = view.getHeader().presets;
    controls.refreshPresetBox();
    controls.presetBox.setSelectedId (clean.presetItem, juce::dontSendNotification);
    controls.updateSelectionState();

    selectTab ("Arp");
    view.showMessage (clean.message, {});
}

juce::var ShotStage::describe() const
{
    const auto& song = services.context().song;
    const auto& header = view.getHeader();
    auto& tabs = view.getTabs();
    auto* state = new juce::DynamicObject();
    state->setProperty ("preset", header.presets.presetBox.getText());
    state->setProperty ("root", header.rootMenu.getText());
    state->setProperty ("scale", header.scaleMenu.getText());
    state->setProperty ("expanded", song.boolValue (ParamIds::arpComplex));
    state->setProperty ("ties", song.boolValue (ParamIds::arpTies));
    state->setProperty ("tab", tabs.getTabNames()[tabs.getCurrentTabIndex()]);
    state->setProperty ("info", view.getInfoBar().getShownText());
    return juce::var (state);
}
