#pragma once

#include "editor/widgets/ChoiceAttachment.h"
#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/SliderAttachment.h"
#include "editor/widgets/StepperControl.h"
#include "editor/widgets/ToggleAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class EditorServices;

// The third tab: the global settings (theme, the standalone app's tempo,
// MIDI channel, Autoplay, Latch, Panic), the settings that travel with
// presets, the audition synth, and the version, the licence and the Help
// button that opens the manual. Controls are bound to their parameters,
// so automation, presets and undo move them; user changes post a message.
// Message thread.
class SettingsTab final : public juce::Component
{
public:
    explicit SettingsTab (EditorServices& services);
    ~SettingsTab() override;

    // Re-applies the look and feel to the whole window once the palette
    // has changed; set by the owner.
    std::function<void()> onThemeChanged;

    // Also shows the theme's name: call it when the `theme` parameter moves.
    void applyTheme();

    // The control under that caption, or nullptr when the tab does not
    // show it (Tempo in a plug-in host, Autoplay in the standalone app).
    juce::Component* getControl (const juce::String& caption) const;

    // The height a narrow tab's content needs at that width, 0 when it
    // fills any height.
    int getContentHeight (int width) const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::vector<int> columnCounts() const;

    enum Card
    {
        global,
        preset,
        synth,
        about,
        cardCount
    };

    struct Column
    {
        std::unique_ptr<juce::Label> caption;
        juce::Component* control = nullptr;
        juce::Point<int> size;
        bool atRightEnd = false;
    };

    void addColumn (Card card, const juce::String& caption, juce::Component& control, juce::Point<int> size,
                    const juce::String& key, bool atRightEnd = false);
    void addBox (Card card, const juce::String& caption, juce::ComboBox& box, const char* parameterId);
    void addToggle (Card card, const juce::String& caption, juce::Button& toggle, const char* parameterId);
    void addKnob (Card card, const juce::String& caption, juce::Slider& knob, const char* parameterId);

    void addAbout();
    void post (const juce::String& text, const juce::String& key);
    void cycleTheme();
    int themeIndex() const;
    juce::String themeName (int index) const;

    EditorServices& services;

    juce::TextButton themeButton, panicButton { "Panic" };
    std::unique_ptr<StepperControl> tempo;
    juce::ComboBox midiChannel { "midichannel" }, velocity { "velocitymode" }, transpose { "globaltranspose" };
    std::unique_ptr<FilledToggleButton> autoplay;
    FilledToggleButton latch, expanded, ties, synthEnabled;
    juce::Slider character, cutoff, envAmt, decay, space;
    juce::Label version, licence;
    juce::TextButton helpButton { "Help" };

    std::vector<std::unique_ptr<ChoiceAttachment>> boxAttachments;
    std::vector<std::unique_ptr<ToggleAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;

    std::array<std::vector<Column>, cardCount> columns;
    std::vector<juce::Rectangle<int>> cardBounds;

    // Set last in the constructor: the attachments set every control while
    // the tab is built, and those are not the user's changes.

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsTab)
};
