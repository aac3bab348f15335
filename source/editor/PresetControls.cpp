/*
 * Keeps the preset box, its step buttons and the save button in line with the preset list, and
 * loads whatever gets selected. Box ids are list indices plus one, because id 0 means no
 * selection. The step buttons change the selection with a notification, so they load through the
 * same loadSelected() path as a choice in the box. Refreshing the list selects silently and so
 * loads nothing.
 */
#include "editor/PresetControls.h"

#include "editor/EditorServices.h"

namespace
{
// After the burst of parameter messages a load causes has gone quiet.
constexpr int loadedMessageDelayMs = 250;
} // namespace

PresetControls::PresetControls (EditorServices& editorServices, ShowMessage show)
    : lastPresetWasUser (editorServices.context().requests.lastPresetWasUser), services (editorServices), showMessage (std::move (show))
{
    presetsLabel.setJustificationType (juce::Justification::centredRight);
    presetBox.setTitle ("Presets");
    previousButton.setTitle ("Previous preset");
    nextButton.setTitle ("Next preset");
    saveButton.setTitle ("Save preset");

    presetBox.onChange = [this] { loadSelected(); };
    previousButton.onClick = [this] { selectPrevious(); };
    nextButton.onClick = [this] { selectNext(); };

    refreshPresetBox();

    // With nothing to restore, the entry named "Default" is shown as selected. No notification is
    // sent, so the current sound is not replaced just by opening the window.
    if (presetBox.getSelectedId() == 0)
    {
        const auto& entries = services.context().presets.entries();

        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].name == "Default")
            {
                presetBox.setSelectedId ((int) i + 1, juce::dontSendNotification);
                break;
            }
        }

        updateSelectionState();
    }
}

PresetControls::~PresetControls() = default;

void PresetControls::addTo (juce::Component& parent)
{
    for (auto* component : std::initializer_list<juce::Component*> { &presetsLabel, &previousButton, &presetBox,
                                                                     &nextButton, &saveButton })
        parent.addAndMakeVisible (*component);
}

void PresetControls::refreshPresetBox()
{
    // Both are read before clear() empties the box. The id finds the same preset even if its index
    // has shifted.
    const auto rememberedId = selectedPresetId;
    const auto rememberedText = presetBox.getText();
    const auto& entries = services.context().presets.entries();

    presetBox.clear (juce::dontSendNotification);

    for (size_t i = 0; i < entries.size(); ++i)
        presetBox.addItem (entries[i].name, (int) i + 1);

    auto found = services.context().presets.indexOf (rememberedId);

    // When the id is unknown, the first entry with the same name is taken; the placeholder text
    // does not count as a name.
    if (found < 0 && rememberedText.isNotEmpty() && rememberedText != "Preset")
        for (size_t i = 0; i < entries.size() && found < 0; ++i)
            if (entries[i].name == rememberedText)
                found = (int) i;

    if (found >= 0)
        presetBox.setSelectedId (found + 1, juce::dontSendNotification);

    updateSelectionState();
}

bool PresetControls::selectedIsUserPreset() const
{
    const auto index = presetBox.getSelectedId() - 1;
    // Factory presets come first in the list, so the index alone tells the two kinds apart.
    return index >= services.context().presets.factoryCount();
}

void PresetControls::updateSelectionState()
{
    const auto& entries = services.context().presets.entries();
    const auto index = presetBox.getSelectedId() - 1;
    const auto valid = juce::isPositiveAndBelow (index, (int) entries.size());

    // An invalid index clears the remembered id, so a later refresh cannot bring back a stale one.
    selectedPresetId = valid ? entries[(size_t) index].id : juce::String();
    saveButton.setButtonText (valid && selectedIsUserPreset() ? "Edit" : "Save");
}

void PresetControls::loadSelected()
{
    auto& presets = services.context().presets;
    const auto index = presetBox.getSelectedId() - 1;

    // Selecting nothing also counts as a change, and then there is no preset to load.
    if (! juce::isPositiveAndBelow (index, (int) presets.entries().size()))
        return;

    updateSelectionState();
    lastPresetWasUser = index >= presets.factoryCount();

    const auto message = "Preset loaded: \"" + presets.entries()[(size_t) index].name + "\"";
    auto& history = services.context().history;
    // The pending edit is committed before the load is announced and its parameters start to move.
    history.commit();
    history.announceEdit (message, false);
    presets.loadByIndex (index);

    loadedMessage.showAfter (message, loadedMessageDelayMs);
}

void PresetControls::selectPrevious()
{
    const auto n = presetBox.getNumItems();

    if (n == 0)
        return;

    const auto c = presetBox.getSelectedId();
    // Adding n keeps the remainder from going negative. With 5 presets, id 3 steps to 2, and id 1
    // gives -1, then 4, then id 5. No selection also goes to the last.
    presetBox.setSelectedId (((n + (c < 1 ? -1 : c - 2) % n) % n) + 1, juce::sendNotificationSync);
}

void PresetControls::selectNext()
{
    const auto n = presetBox.getNumItems();

    if (n == 0)
        return;

    const auto c = presetBox.getSelectedId();
    // An id is already the index of the next entry. With 5 presets, id 2 steps to 3, id 5 wraps to
    // 1, and no selection starts at 1. The synchronous notification loads the preset before this
    // returns.
    presetBox.setSelectedId (((n + (c < 1 ? 0 : c) % n) % n) + 1, juce::sendNotificationSync);
}
