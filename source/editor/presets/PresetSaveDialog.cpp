#include "editor/presets/PresetSaveDialog.h"

#include "editor/EditorServices.h"
#include "editor/PresetControls.h"
#include "editor/theme/ThemePalette.h"
#include "editor/widgets/InlineDialog.h"

namespace
{
enum Result
{
    cancelResult = 0,
    saveAsResult = 1,
    overwriteResult = 2,
    deleteResult = 3
};

juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}

void selectSaved (PresetControls& controls, const PresetLibrary& presets, const juce::String& id)
{
    controls.refreshPresetBox();
    controls.lastPresetWasUser = true;
    controls.presetBox.setSelectedId (presets.indexOf (id) + 1, juce::dontSendNotification);
    controls.updateSelectionState();
}

} // namespace

int PresetSaveDialog::itemAfterDelete (int oldIndex, int entryCount, int defaultIndex)
{
    if (juce::isPositiveAndBelow (oldIndex, entryCount))
        return oldIndex + 1;

    return defaultIndex >= 0 ? defaultIndex + 1 : 0;
}

void PresetSaveDialog::confirmDelete (EditorServices& services, PresetControls& controls, ShowMessage showMessage,
                                      const juce::String& id, const juce::String& name)
{
    auto& dialog = services.showInlineDialog ("Are you sure?", quoted (name) + " will be permanently deleted.");
    dialog.addButton ("Delete", 1);
    dialog.setButtonTextColour (1, ThemePalette::of (dialog).danger);
    dialog.addButton ("Cancel", cancelResult);

    dialog.onResult = [&services, &controls, showMessage, id, name] (int result, InlineDialog* d) {
        d->close();

        if (result != 1)
            return;

        auto& presets = services.context().presets;
        presets.reload();
        auto oldIndex = presets.indexOf (id);

        if (oldIndex < 0)
            oldIndex = controls.presetBox.getSelectedId() - 1;

        if (! presets.remove (id) && presets.getWriteError().isNotEmpty())
        {
            showMessage ("Preset not deleted: " + presets.getWriteError(), {});
            return;
        }

        controls.refreshPresetBox();

        const auto item = PresetSaveDialog::itemAfterDelete (oldIndex, (int) presets.entries().size(),
                                                             presets.indexOf (PresetLibrary::defaultPresetId));
        // Nothing selected first, so the load runs even when the refresh
        // picked that item by name.
        controls.presetBox.setSelectedId (0, juce::dontSendNotification);
        controls.presetBox.setSelectedId (item, juce::sendNotificationSync);
        showMessage ("Preset deleted: " + quoted (name), {});
    };
}
void PresetSaveDialog::open (EditorServices& services, PresetControls& controls, ShowMessage showMessage)
{
    const auto& entries = services.context().presets.entries();
    const auto selected = controls.presetBox.getSelectedId() - 1;
    const auto isUser = controls.selectedIsUserPreset() && juce::isPositiveAndBelow (selected, (int) entries.size());
    openFor (services, controls, std::move (showMessage), isUser ? entries[(size_t) selected].id : juce::String(),
             isUser ? entries[(size_t) selected].name : juce::String());
}

void PresetSaveDialog::openFor (EditorServices& services, PresetControls& controls, ShowMessage showMessage,
                                const juce::String& id, const juce::String& name)
{
    const auto isUser = id.isNotEmpty();
    auto& dialog = services.showInlineDialog ("Save Preset", "Name for the preset:");
    dialog.addTextEditor ("name", name, "Preset name:");
    dialog.addButton ("Save As", saveAsResult);

    if (isUser)
    {
        dialog.addButton ("Overwrite", overwriteResult);
        dialog.addButton ("Delete", deleteResult);
    }

    dialog.addButton ("Cancel", cancelResult);

    dialog.onResult = [&services, &controls, showMessage, id, name] (int result, InlineDialog* d) {
        if (result == deleteResult)
        {
            d->close();
            confirmDelete (services, controls, showMessage, id, name);
            return;
        }

        if (result != saveAsResult && result != overwriteResult)
        {
            d->close();
            return;
        }

        const auto newName = d->getText ("name").trim();

        if (newName.isEmpty())
            return;

        auto& presets = services.context().presets;
        // Another instance may have written the file since it was read.
        presets.reload();

        const auto savedId = result == saveAsResult ? presets.saveNew (newName)
                                                    : (presets.overwrite (id, newName) ? id : juce::String());

        if (savedId.isEmpty())
        {
            // Deleted meanwhile (the preset is not brought back), or not written.
            controls.refreshPresetBox();

            if (presets.getWriteError().isNotEmpty())
            {
                d->close();
                showMessage ("Preset not saved: " + presets.getWriteError(), {});
            }

            return;
        }

        d->close();
        selectSaved (controls, presets, savedId);
        showMessage ((result == saveAsResult ? "Preset saved: " : "Preset updated: ") + quoted (newName), {});
    };
}
