#include "editor/settings/SettingsTab.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/settings/ManualLink.h"
#include "editor/settings/SettingsLayout.h"
#include "editor/theme/Card.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"
#include "model/ParameterIds.h"

namespace
{
juce::String onOff (bool on)
{
    return on ? "On" : "Off";
}
} // namespace

SettingsTab::SettingsTab (EditorServices& editorServices)
    : services (editorServices)
{
    auto& context = services.context();

    themeButton.setButtonText (themeName (themeIndex()));
    themeButton.onClick = [this] { cycleTheme(); };
    addColumn (global, "Theme", themeButton, SettingsLayout::buttonSize, ParamIds::theme);

    if (context.standalone != nullptr)
    {
        tempo = std::make_unique<StepperControl>();
        tempo->setRange (StandaloneTransport::minTempo, StandaloneTransport::maxTempo, 1.0);
        tempo->setFormat ("%.0f");
        tempo->setValue (context.standalone->getTempo(), false);
        tempo->onChange = [this] (double bpm) {
            services.context().standalone->setTempo (bpm);
            post ("Tempo: " + juce::String (juce::roundToInt (bpm)) + " BPM", "tempo");
        };
        addColumn (global, "Tempo", *tempo, SettingsLayout::buttonSize, "tempo");
    }

    addBox (global, "MIDI Channel", midiChannel, ParamIds::midiChannel);

    if (context.standalone == nullptr)
    {
        autoplay = std::make_unique<FilledToggleButton>();
        addToggle (global, "Autoplay", *autoplay, ParamIds::autoplay);
    }

    addToggle (global, "Latch", latch, ParamIds::latch);

    panicButton.onClick = [this] {
        services.context().requests.panic = true;
        post ("Panic", "action.panic");
    };
    addColumn (global, "Hung Notes", panicButton, SettingsLayout::buttonSize, "action.panic", true);

    addBox (preset, "Velocity", velocity, ParamIds::velocityMode);
    addBox (preset, "Transpose", transpose, ParamIds::globalTranspose);
    addToggle (preset, "Expanded", expanded, ParamIds::arpComplex);
    addToggle (preset, "Tie Notes", ties, ParamIds::arpTies);

    addToggle (synth, "Audition Synth", synthEnabled, ParamIds::synthEnabled);
    addKnob (synth, "Character", character, ParamIds::synthCharacter);
    addKnob (synth, "Cutoff", cutoff, ParamIds::synthCutoff);
    addKnob (synth, "Env Amt", envAmt, ParamIds::synthEnvAmt);
    addKnob (synth, "Decay", decay, ParamIds::synthAmpDecay);
    addKnob (synth, "Space", space, ParamIds::synthSpace);

    addAbout();
    applyTheme();
}

SettingsTab::~SettingsTab() = default;

void SettingsTab::addColumn (Card card, const juce::String& caption, juce::Component& control, juce::Point<int> size,
                             const juce::String& key, bool atRightEnd)
{
    auto label = std::make_unique<juce::Label> (caption + "Caption", caption);
    label->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*label);

    control.setTitle (caption);
    control.setHelpText (describe (key));
    addAndMakeVisible (control);

    columns[(size_t) card].push_back ({ std::move (label), &control, size, atRightEnd });
}

void SettingsTab::addBox (Card card, const juce::String& caption, juce::ComboBox& box, const char* parameterId)
{
    boxAttachments.push_back (std::make_unique<ChoiceAttachment> (
        services.parameterWatcher(), parameterId, box,
        [this, &box, caption, key = juce::String (parameterId)] (int, int) { post (caption + ": " + box.getText(), key); }));
    addColumn (card, caption, box, SettingsLayout::buttonSize, parameterId);
}

void SettingsTab::addToggle (Card card, const juce::String& caption, juce::Button& toggle, const char* parameterId)
{
    buttonAttachments.push_back (std::make_unique<ToggleAttachment> (
        services.parameterWatcher(), parameterId, toggle,
        [this, caption, key = juce::String (parameterId)] (bool on) { post (caption + ": " + onOff (on), key); }));
    addColumn (card, caption, toggle, SettingsLayout::toggleSize, parameterId);
}

void SettingsTab::addKnob (Card card, const juce::String& caption, juce::Slider& knob, const char* parameterId)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);

    sliderAttachments.push_back (std::make_unique<SliderAttachment> (
        services.parameterWatcher(), parameterId, knob,
        [this, &knob, caption, key = juce::String (parameterId)] (double value) { post (caption + ": " + knob.getTextFromValue (value), key); }));

    addColumn (card, caption, knob, SettingsLayout::knobSize, parameterId);
}

void SettingsTab::addAbout()
{
    version.setText (JucePlugin_VersionString, juce::dontSendNotification);
    licence.setText ("GPL-3.0+", juce::dontSendNotification);

    for (auto* label : { &version, &licence })
        label->setJustificationType (juce::Justification::centred);

    addColumn (about, "Version", version, SettingsLayout::buttonSize, {});
    addColumn (about, "Licence", licence, SettingsLayout::buttonSize, {});
    licence.setHelpText ("Free software under the GNU General Public License, version 3 or any later version.");

    helpButton.onClick = [this] { ManualLink::open (ManualLink::findInstalledIndex(), [this] (const juce::String& text) { post (text, {}); }); };
    addColumn (about, "Manual", helpButton, SettingsLayout::buttonSize, {}, true);
    helpButton.setHelpText ("Opens the manual in your web browser.");
}

void SettingsTab::post (const juce::String& text, const juce::String& key)
{
    services.postMessage (text, key);
}

int SettingsTab::themeIndex() const
{
    return services.context().song.intValue (ParamIds::theme);
}

juce::String SettingsTab::themeName (int index) const
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (services.context().parameters.getParameter (ParamIds::theme)))
        return choice->choices[index];

    return {};
}

void SettingsTab::cycleTheme()
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (services.context().parameters.getParameter (ParamIds::theme));

    if (choice == nullptr || choice->choices.isEmpty())
        return;

    const auto next = (themeIndex() + 1) % choice->choices.size();
    choice->beginChangeGesture();
    choice->setValueNotifyingHost (choice->convertTo0to1 ((float) next));
    choice->endChangeGesture();

    if (onThemeChanged != nullptr)
        onThemeChanged();

    themeButton.setButtonText (themeName (next));
    post ("Theme: " + themeName (next), "theme");
}

void SettingsTab::applyTheme()
{
    themeButton.setButtonText (themeName (themeIndex()));

    if (tempo != nullptr)
        tempo->applyTheme();

    repaint();
}

juce::Component* SettingsTab::getControl (const juce::String& caption) const
{
    for (const auto& card : columns)
        for (const auto& column : card)
            if (column.caption->getText() == caption)
                return column.control;

    return nullptr;
}

std::vector<int> SettingsTab::columnCounts() const
{
    std::vector<int> counts;

    for (const auto& card : columns)
        counts.push_back ((int) card.size());

    return counts;
}

int SettingsTab::getContentHeight (int width) const
{
    if (width >= Metrics::narrowWidth)
        return 0;

    return SettingsLayout::narrowCards ({ 0, 0, width, 0 }, columnCounts()).back().getBottom() + SettingsLayout::margin;
}

void SettingsTab::resized()
{
    const auto narrow = getWidth() < Metrics::narrowWidth;
    cardBounds = narrow ? SettingsLayout::narrowCards (getLocalBounds(), columnCounts())
                        : SettingsLayout::cards (getLocalBounds(), cardCount);

    for (size_t card = 0; card < columns.size(); ++card)
    {
        auto position = 0;

        for (auto& column : columns[card])
        {
            const auto bounds = narrow ? SettingsLayout::narrowColumn (cardBounds[card], position++, column.size)
                                       : SettingsLayout::column (cardBounds[card], column.atRightEnd ? 0 : position++,
                                                                 column.size, column.atRightEnd);
            column.caption->setBounds (bounds.caption);
            column.control->setBounds (bounds.control);
        }
    }
}

void SettingsTab::paint (juce::Graphics& g)
{
    const auto& p = ThemePalette::of (*this);
    g.fillAll (p.background);

    for (const auto& card : cardBounds)
    {
        if (card.isEmpty())
            continue;

        paintCard (g, card.toFloat().reduced (0.5f), p);
    }
}
