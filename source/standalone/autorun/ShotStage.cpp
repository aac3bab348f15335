/*
 * Drives the editor's own controls to set up a shot; an unknown tab name or a preset that fails to
 * load leaves the selection shown unchanged.
 */
#include "standalone/autorun/ScreenshotShot.h"

#include "editor/EditorServices.h"
#include "editor/MainView.h"
#include "editor/widgets/InlineDialog.h"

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
    // Item ids start at 1, because 0 means no selection in a ComboBox.
    controls.presetBox.setSelectedId (library.indexOf (id) + 1, juce::dontSendNotification);
    controls.updateSelectionState();
}

void ShotStage::closeOverlays() const
{
    juce::PopupMenu::dismissAllActiveMenus();

    // Runs backwards, so a dialog leaving the window cannot shift the ones still to visit.
    for (int i = window.getNumChildComponents(); --i >= 0;)
        if (auto* dialog = dynamic_cast<InlineDialog*> (window.getChildComponent (i)))
            dialog->close();
}
