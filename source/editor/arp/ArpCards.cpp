#include "editor/arp/ArpCards.h"

#include "editor/EditorServices.h"
#include "editor/arp/ArpTabText.h"
#include "editor/arp/FreeRateDialog.h"
#include "editor/arp/PanelSetup.h"
#include "editor/theme/ThemePalette.h"
#include "engine/ArrangerWalk.h"
#include "model/MarkerAction.h"
#include "model/ParameterIds.h"

namespace
{
constexpr int freeRateItem = ParamIds::freeRateIndex + 1;
} // namespace

using PanelSetup::describe;

ArpCards::ArpCards (EditorServices& editorServices, const ArpTabLayout& tabLayout)
    : services (editorServices), context (editorServices.context()), watcher (editorServices.parameterWatcher()), layout (tabLayout)
{
    setInterceptsMouseClicks (false, true);
    buildInputCard();
    buildArpCard();
}

void ArpCards::post (const EditFeedback& feedback) { PanelSetup::post (services, feedback); }

void ArpCards::addComboBox (juce::ComboBox& box, juce::Label& label,
                            const juce::String& text, const char* parameterId)
{
    PanelSetup::addLabel (*this, label, text, juce::Justification::centred);
    describe (box, text, parameterId);
    addAndMakeVisible (box);
}

void ArpCards::addKnob (juce::Slider& knob, juce::Label& label, const juce::String& text)
{
    PanelSetup::addLabel (*this, label, text, juce::Justification::centred);
    PanelSetup::setUpRotary (knob);
    addAndMakeVisible (knob);
}

std::unique_ptr<ToggleAttachment> ArpCards::addCardSwitch (FilledToggleButton& toggle, juce::Label& title,
                                                           const juce::String& text, const char* parameterId)
{
    PanelSetup::addLabel (*this, title, text, juce::Justification::centred);
    describe (toggle, text, parameterId);
    addAndMakeVisible (toggle);
    return std::make_unique<ToggleAttachment> (
        watcher, parameterId, toggle, [this, text, parameterId] (bool on) {
            post (ArpTabText::onOffFeedback (text, on, parameterId));
        });
}

void ArpCards::buildInputCard()
{
    inputAttachment = addCardSwitch (inputToggle, inputTitle, "Input", ParamIds::arpInputEnabled);

    addComboBox (bassMenu, bassLabel, "Bass", ParamIds::arpAddBass);
    addComboBox (chordTypeMenu, chordTypeLabel, "Chord Type",
                 ParamIds::arpChordType);
    addComboBox (voicingMenu, voicingLabel, "Voicing", ParamIds::arpVoicing);
    bassAttachment = attachChoice (bassMenu, "Bass", ParamIds::arpAddBass);
    chordTypeAttachment =
        attachChoice (chordTypeMenu, "Chord Type", ParamIds::arpChordType);
    voicingAttachment =
        attachChoice (voicingMenu, "Voicing", ParamIds::arpVoicing);

    addKnob (octaveKnob, octaveLabel, "Octave");
    describe (octaveKnob, "Octave", "arpoctave");
    octaveAttachment = std::make_unique<SliderAttachment> (
        watcher, ParamIds::arpOctave, octaveKnob, [this] (double value) {
            post ({ "Octave: " + octaveKnob.getTextFromValue (value), "arpoctave" });
        });
}

void ArpCards::buildArpCard()
{
    arpAttachment = addCardSwitch (arpToggle, arpTitle, "Arp", ParamIds::arpEnabled);

    addComboBox (modeMenu, modeLabel, "Mode", ParamIds::arpMode);
    addComboBox (rateMenu, rateLabel, "Rate", ParamIds::arpRate);
    addComboBox (chordRowMenu, chordRowLabel, "Chord",
                 ParamIds::arpChordRowType);
    modeAttachment = attachChoice (modeMenu, "Mode", ParamIds::arpMode);
    chordRowAttachment =
        attachChoice (chordRowMenu, "Chord", ParamIds::arpChordRowType);

    // "Free" is an action item: it opens the dialog instead of selecting.
    rateMenu.isActionItem = [] (int id) { return id == freeRateItem; };
    rateMenu.onItemPicked = [this] (int id) {
        if (id == freeRateItem)
            openFreeRateDialog (services);
    };
    rateAttachment = std::make_unique<ChoiceAttachment> (
        watcher, ParamIds::arpRate, rateMenu,
        [this] (int index, int previousIndex) {
            postRateChoice (index, previousIndex);
        });

    if (auto* freeHz = watcher.getParameters().getParameter (ParamIds::arpFreeHz))
    {
        freeHzAttachment =
            std::make_unique<ParameterBinding> (watcher, *freeHz, [this, freeHz] (float hz) {
                const auto text = ArpTabText::freeRateItemText (freeHz->getText (freeHz->convertTo0to1 (hz), 0));
                rateMenu.changeItemText (freeRateItem, text);

                if (rateMenu.getSelectedId() == freeRateItem)
                    rateMenu.setText (text, juce::dontSendNotification);
            });
        freeHzAttachment->showCurrentValue();
    }

    addKnob (octavesKnob, octavesLabel, "Octaves");
    describe (octavesKnob, "Octaves", "arpoctaves");
    octavesAttachment = std::make_unique<SliderAttachment> (
        watcher, ParamIds::arpOctaves, octavesKnob, [this] (double value) {
            post ({ "Octaves: " + octavesKnob.getTextFromValue (value), "arpoctaves" });
        });

    addKnob (gateKnob, gateLabel, "Gate");
    describe (gateKnob, "Gate", "arpgate");
    gateAttachment = std::make_unique<SliderAttachment> (
        watcher, ParamIds::arpGate, gateKnob, [this] (double value) {
            post ({ "Gate: " + gateKnob.getTextFromValue (value), "arpgate" });
        });
}

void ArpCards::postRateChoice (int index, int previousIndex)
{
    if (index != ParamIds::freeRateIndex)
        post ({ "Rate: " + rateMenu.getText(),
                previousIndex == ParamIds::freeRateIndex ? "arprate.fixed" : "arprate" });
}

std::unique_ptr<ChoiceAttachment> ArpCards::attachChoice (juce::ComboBox& box,
                                                          const juce::String& label,
                                                          const char* parameterId)
{
    return std::make_unique<ChoiceAttachment> (
        watcher, parameterId, box, [this, &box, label, parameterId] (int, int) {
            post (ArpTabText::choiceFeedback (label, parameterId, box.getText()));
        });
}

void ArpCards::layOut()
{
    inputTitle.setBounds (layout.inputTitle);
    inputToggle.setBounds (layout.inputToggle);
    arpTitle.setBounds (layout.arpTitle);
    arpToggle.setBounds (layout.arpToggle);

    const std::pair<juce::Label*, juce::Component*> inputColumns[] = {
        { &bassLabel, &bassMenu },
        { &chordTypeLabel, &chordTypeMenu },
        { &voicingLabel, &voicingMenu },
        { &octaveLabel, &octaveKnob }
    };
    const std::pair<juce::Label*, juce::Component*> arpColumns[] = {
        { &modeLabel, &modeMenu },
        { &rateLabel, &rateMenu },
        { &octavesLabel, &octavesKnob },
        { &gateLabel, &gateKnob },
        { &chordRowLabel, &chordRowMenu }
    };

    const auto place =
        [] (const std::pair<juce::Label*, juce::Component*>& column,
            const ArpTabLayout::Column& bounds) {
            column.first->setBounds (bounds.label);
            column.second->setBounds (dynamic_cast<juce::Slider*> (column.second) != nullptr
                                          ? bounds.knob
                                          : bounds.comboBox);
        };

    for (size_t i = 0; i < std::size (inputColumns); ++i)
        place (inputColumns[i], layout.inputColumns[i]);

    for (size_t i = 0; i < std::size (arpColumns); ++i)
        place (arpColumns[i], layout.arpColumns[i]);
}

void ArpCards::applyTheme()
{
    const auto labelColour = ThemePalette::of (*this).labelText();

    for (auto* label :
         { &inputTitle, &bassLabel, &chordTypeLabel, &voicingLabel, &octaveLabel,
           &arpTitle, &modeLabel, &rateLabel, &octavesLabel, &gateLabel, &chordRowLabel })
        label->setColour (juce::Label::textColourId, labelColour);
}

void ArpCards::showForcedValues (const ForcedValues& values)
{
    const auto& song = context.song;
    const auto shown = [&values, &song] (int kind, const char* id) -> float {
        const auto& forced = values[(size_t) kind];
        return forced.has_value() ? (float) *forced : song.plainValue (id);
    };
    const auto select = [] (juce::ComboBox& box, float index) {
        box.setSelectedItemIndex (juce::roundToInt (index),
                                  juce::dontSendNotification);
    };

    inputToggle.setToggleState (
        shown (ParamKind::input, ParamIds::arpInputEnabled) > 0.5f,
        juce::dontSendNotification);
    select (bassMenu, shown (ParamKind::bass, ParamIds::arpAddBass));
    select (chordTypeMenu, shown (ParamKind::chordType, ParamIds::arpChordType));
    select (voicingMenu, shown (ParamKind::voicing, ParamIds::arpVoicing));
    arpToggle.setToggleState (shown (ParamKind::arpOn, ParamIds::arpEnabled) > 0.5f,
                              juce::dontSendNotification);
    select (modeMenu, shown (ParamKind::mode, ParamIds::arpMode));
    select (rateMenu, shown (ParamKind::rate, ParamIds::arpRate));

    // Param actions store the Octave as 0..4 and the Octaves as 0..5.
    const auto& octave = values[(size_t) ParamKind::octave];
    octaveKnob.setValue (octave.has_value() ? *octave - 2
                                            : song.plainValue (ParamIds::arpOctave),
                         juce::dontSendNotification);
    const auto& octaves = values[(size_t) ParamKind::octaves];
    octavesKnob.setValue (octaves.has_value()
                              ? *octaves + 1
                              : song.plainValue (ParamIds::arpOctaves),
                          juce::dontSendNotification);
    const auto& gate = values[(size_t) ParamKind::gate];
    gateKnob.setValue (gate.has_value() ? ArrangerWalk::gateForIndex (*gate)
                                        : song.plainValue (ParamIds::arpGate),
                       juce::dontSendNotification);
}
