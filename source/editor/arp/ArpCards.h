#pragma once

#include "editor/arp/ArpTabLayout.h"
#include "editor/arp/ForcedValues.h"
#include "editor/widgets/ChoiceAttachment.h"
#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/ItemPickComboBox.h"
#include "editor/widgets/ParameterBinding.h"
#include "editor/widgets/SliderAttachment.h"
#include "editor/widgets/ToggleAttachment.h"
#include "generators/EditFeedback.h"

#include <juce_audio_processors/juce_audio_processors.h>

class EditorServices;
struct EditorContext;

// The Input and Arp cards: the chord the held notes make and how the arp
// plays it, each setting bound to its parameter. Shows the values a marker
// forces while it is in force. Spans the tab and places its controls by the
// tab's layout.
class ArpCards final : public juce::Component
{
public:
    ArpCards (EditorServices& services, const ArpTabLayout& layout);

    void layOut();
    void applyTheme();
    void showForcedValues (const ForcedValues& values);

    ItemPickComboBox& getRateMenu() noexcept { return rateMenu; }
    juce::ComboBox& getModeMenu() noexcept { return modeMenu; }

private:
    void buildInputCard();
    void buildArpCard();
    void addComboBox (juce::ComboBox& box, juce::Label& label,
                      const juce::String& text, const char* parameterId);
    void addKnob (juce::Slider& knob, juce::Label& label, const juce::String& text);
    // A card's on/off switch under its title; user clicks post "text: On/Off".
    std::unique_ptr<ToggleAttachment> addCardSwitch (FilledToggleButton& toggle, juce::Label& title,
                                                     const juce::String& text, const char* parameterId);
    // Binds a menu whose user picks post "label: choice".
    std::unique_ptr<ChoiceAttachment> attachChoice (juce::ComboBox& box,
                                                    const juce::String& label,
                                                    const char* parameterId);
    // A fixed rate picked by the user; leaving Free has its own text.
    void postRateChoice (int index, int previousIndex);
    void post (const EditFeedback& feedback);

    EditorServices& services;
    EditorContext& context;
    ParameterWatcher& watcher;
    const ArpTabLayout& layout;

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

    std::unique_ptr<SliderAttachment> octaveAttachment, octavesAttachment, gateAttachment;
    std::unique_ptr<ChoiceAttachment> bassAttachment, chordTypeAttachment,
        voicingAttachment, modeAttachment, rateAttachment, chordRowAttachment;
    std::unique_ptr<ToggleAttachment> inputAttachment, arpAttachment;
    std::unique_ptr<ParameterBinding> freeHzAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpCards)
};
