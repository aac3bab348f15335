#include "editor/arp/ArpToolbar.h"

#include "editor/EditorServices.h"
#include "editor/arp/ArpTabText.h"
#include "editor/arp/PanelSetup.h"
#include "editor/theme/ThemePalette.h"
#include "generators/Mutate.h"
#include "generators/Randomize.h"
#include "generators/Spice.h"
#include "model/ParameterChoices.h"
#include "model/ParameterIds.h"

using PanelSetup::describe;

ArpToolbar::ArpToolbar (EditorServices& editorServices, const ArpTabLayout& tabLayout, juce::Random& sharedRandom)
    : services (editorServices), context (editorServices.context()), layout (tabLayout), random (sharedRandom), undoRedo (editorServices)
{
    setInterceptsMouseClicks (false, true);
    auto& watcher = services.parameterWatcher();

    spiceKnob.setMouseDragSensitivity (60);
    describe (spiceKnob, "Spice", "arpspice");
    addAndMakeVisible (spiceKnob);
    spiceAttachment = std::make_unique<SliderAttachment> (
        watcher, ParamIds::arpSpice, spiceKnob,
        [this] (double value) { PanelSetup::post (services, Spice::feedback (value)); });

    for (auto* button :
         { &randomizeButton, &mutateButton, &copyButton, &pasteButton })
        addAndMakeVisible (*button);

    describe (randomizeButton, "Randomize", "action.randomize");
    describe (mutateButton, "Mutate", "action.mutate");
    describe (copyButton, "Copy", "action.copy");
    describe (pasteButton, "Paste", "action.paste");

    randomizeButton.onClick = [this] {
        onGridEdit (randomizeCurrentScene (context.song, random));
    };
    mutateButton.onClick = [this] {
        onGridEdit (mutateCurrentScene (context.song, random));
    };
    copyButton.onClick = [this] {
        PanelSetup::post (services, GridEdit::copyGrid (context.song, context.requests.followPlayingScene,
                                                        clipboard));
    };
    pasteButton.onClick = [this] {
        PanelSetup::post (services, GridEdit::pasteFeedback (clipboard));

        if (GridEdit::pasteGrid (context.song, clipboard))
        {
            context.requests.followPlayingScene = clipboard.follow;
            onPaste (clipboard.follow);
        }
    };

    buildScopeMenu();

    PanelSetup::addLabel (*this, swingLabel, "Swing", juce::Justification::centredRight);
    swingSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    swingSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    describe (swingSlider, "Swing", "arpswing");
    addAndMakeVisible (swingSlider);
    swingAttachment = std::make_unique<SliderAttachment> (
        watcher, ParamIds::arpSwing, swingSlider, [this] (double value) {
            PanelSetup::post (services, { "Swing: " + swingSlider.getTextFromValue (value), "arpswing" });
        });
    swingSlider.setRange (0.0, 1.0, 0.01);

    describe (undoRedo, "Undo and redo", "action.undo");
    addAndMakeVisible (undoRedo);
}

void ArpToolbar::buildScopeMenu()
{
    const auto scopes = ParamChoices::asStringArray (ParamChoices::randomizeScopes);
    scopeMenu.addItem (scopes[0], 1);
    scopeMenu.addSeparator();
    for (int id = 2; id <= 6; ++id)
        scopeMenu.addItem (scopes[id - 1], id);
    scopeMenu.addSeparator();
    for (int id : { 7, 8, 9, 10, 12 })
        scopeMenu.addItem (scopes[id - 1], id);

    scopeMenu.getProperties().set ("showArrow", true);
    describe (scopeMenu, "Randomize scope", "action.randomize_mode_arp");
    addAndMakeVisible (scopeMenu);

    if (auto* scope = context.parameters.getParameter (ParamIds::arpRandomizeScope))
    {
        scopeAttachment = std::make_unique<ParameterBinding> (
            services.parameterWatcher(), *scope, [this] (float value) {
                const auto index = juce::roundToInt (value);

                // "Swing only" has no item of its own.
                if (index == 10)
                    scopeMenu.setText ("Swing only", juce::dontSendNotification);
                else
                    scopeMenu.setSelectedId (index + 1, juce::dontSendNotification);
            });
        scopeAttachment->showCurrentValue();
    }

    scopeMenu.onChange = [this] {
        const auto id = scopeMenu.getSelectedId();

        if (id <= 0 || scopeAttachment == nullptr)
            return;

        scopeAttachment->setValueAsCompleteGesture ((float) (id - 1));
        PanelSetup::post (services, ArpTabText::scopeFeedback (
                                        scopeMenu.getItemText (scopeMenu.indexOfItemId (id))));
    };
}

void ArpToolbar::layOut()
{
    spiceKnob.setBounds (layout.spice);
    randomizeButton.setBounds (layout.randomize);
    mutateButton.setBounds (layout.mutate);
    scopeMenu.setBounds (layout.scope);
    swingLabel.setBounds (layout.swingLabel);
    swingSlider.setBounds (layout.swing);
    copyButton.setBounds (layout.copy);
    pasteButton.setBounds (layout.paste);
    undoRedo.setBounds (layout.undoRedo);
}

void ArpToolbar::applyTheme()
{
    const auto& palette = ThemePalette::of (*this);
    swingLabel.setColour (juce::Label::textColourId, palette.labelText());
    swingSlider.setColour (juce::Slider::backgroundColourId, palette.inset);
    swingSlider.setColour (juce::Slider::trackColourId, palette.accent);
    swingSlider.setColour (juce::Slider::thumbColourId, palette.accent);
}
