#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;
class PresetControls;

// The Save/Edit button's dialogs: save the patch as a new user preset,
// overwrite or delete the selected user preset (after a confirmation).
// Each write starts from the user file as it is on disk, so presets that
// another instance saved or deleted meanwhile are neither lost nor
// brought back. Message thread.
namespace PresetSaveDialog
{
using ShowMessage = std::function<void (const juce::String& text, const juce::String& key)>;

// showMessage is the info bar's display step: saving changes no edit, and a
// delete's message must not vanish in the quiet window of the load after it.
void open (EditorServices& services, PresetControls& controls, ShowMessage showMessage);

// The same dialog for the preset with that id and name: a user preset when
// the id is not empty, else a factory one (the field starts empty).
void openFor (EditorServices& services, PresetControls& controls, ShowMessage showMessage,
              const juce::String& userPresetId, const juce::String& userPresetName);

// "Are you sure?" before the user preset with that id is deleted.
void confirmDelete (EditorServices& services, PresetControls& controls, ShowMessage showMessage,
                    const juce::String& id, const juce::String& name);

// The item to select after the preset at oldIndex was deleted: the same
// position when it still exists, else the factory "Default". An item id
// (index + 1); 0 when neither exists.
int itemAfterDelete (int oldIndex, int entryCount, int defaultIndex);
} // namespace PresetSaveDialog
