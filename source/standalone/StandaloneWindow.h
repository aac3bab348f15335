#pragma once

// Included after JUCE's standalone window, which needs the modules before it.
#include "editor/PondwalkerAudioProcessorEditor.h"
#include "editor/settings/ManualLink.h"

// JUCE's standalone window with the manual in its Options menu. JUCE builds
// that menu inside its button handler, so the handler is replaced whole:
// JUCE's own items first, with their numbers, then ours.
class StandaloneWindow final : public juce::StandaloneFilterWindow
{
public:
    using juce::StandaloneFilterWindow::StandaloneFilterWindow;

private:
    static constexpr int openManual = 100;

    void buttonClicked (juce::Button*) override
    {
        juce::PopupMenu menu;
        menu.addItem (1, TRANS ("Audio/MIDI Settings..."));
        menu.addSeparator();
        menu.addItem (2, TRANS ("Save current state..."));
        menu.addItem (3, TRANS ("Load a saved state..."));
        menu.addSeparator();
        menu.addItem (4, TRANS ("Reset to default state"));
        menu.addSeparator();
        menu.addItem (openManual, "Manual...");

        menu.showMenuAsync (juce::PopupMenu::Options(), [safeThis = juce::Component::SafePointer<StandaloneWindow> (this)] (int result) {
            if (safeThis == nullptr || result == 0)
                return;

            if (result == openManual)
                safeThis->showManual();
            else
                safeThis->handleMenuResult (result);
        });
    }

    // Says what happened in the window's info bar.
    void showManual()
    {
        auto* processor = getAudioProcessor();
        auto* editor = processor != nullptr ? dynamic_cast<PondwalkerAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
        ManualLink::open (ManualLink::findInstalledIndex(), [editor] (const juce::String& text) {
            if (editor != nullptr)
                editor->getMainView().showMessage (text, {});
        });
    }
};
