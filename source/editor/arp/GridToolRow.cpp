#include "editor/arp/GridToolRow.h"

#include "editor/EditorServices.h"
#include "editor/arp/ArpTabText.h"
#include "editor/arp/PanelSetup.h"
#include "editor/theme/ThemePalette.h"
#include "generators/GridEdit.h"
#include "model/ParameterIds.h"

using PanelSetup::describe;

GridToolRow::GridToolRow (EditorServices& editorServices, const ArpTabLayout& tabLayout)
    : services (editorServices), context (editorServices.context()), layout (tabLayout)
{
    setInterceptsMouseClicks (false, true);

    PanelSetup::addLabel (*this, lengthLabel, "Length", juce::Justification::centredRight);
    lengthStepper.setRange (1.0, 16.0, 1.0);
    lengthStepper.setFormat ("%.0f");
    describe (lengthStepper, "Length", "arpgridlength");
    addAndMakeVisible (lengthStepper);

    if (auto* length = context.parameters.getParameter (ParamIds::arpGridLength))
    {
        lengthAttachment = std::make_unique<ParameterBinding> (
            services.parameterWatcher(), *length, [this] (float value) {
                const auto steps = juce::jlimit (1, 16, juce::roundToInt (value) + 1);
                lengthStepper.setValue (steps, false);

                if (onLengthChange != nullptr)
                    onLengthChange();
            });
        lengthAttachment->showCurrentValue();
    }

    lengthStepper.onChange = [this] (double value) {
        if (lengthAttachment != nullptr)
            lengthAttachment->setValueAsCompleteGesture (
                (float) (juce::roundToInt (value) - 1));

        PanelSetup::post (services, { "Length: " + juce::String (juce::roundToInt (value)), "arpgridlength" });
    };

    PanelSetup::addLabel (*this, followLabel, "Follow", juce::Justification::centredLeft);
    describe (followToggle, "Follow", "action.follow_scene");
    followToggle.setToggleState (context.requests.followPlayingScene,
                                 juce::dontSendNotification);
    addAndMakeVisible (followToggle);
    followToggle.onClick = [this] {
        context.requests.followPlayingScene = followToggle.getToggleState();
        onFollowChange();
        PanelSetup::post (services, ArpTabText::onOffFeedback ("Follow", followToggle.getToggleState(),
                                                               "action.follow_scene"));
    };

    addGridTool (shiftLeftButton, "Shift left", "action.shift_left",
                 [this] { return GridEdit::shiftGrid (context.song, -1); });
    addGridTool (shiftRightButton, "Shift right", "action.shift_right",
                 [this] { return GridEdit::shiftGrid (context.song, 1); });
    addGridTool (reverseButton, "Reverse", "action.reverse",
                 [this] { return GridEdit::reverseGrid (context.song); });
    addGridTool (clearButton, "Clear", "action.clear",
                 [this] { return GridEdit::clearGrid (context.song); });
}

void GridToolRow::addGridTool (juce::TextButton& button, const juce::String& title,
                               const juce::String& key, std::function<EditFeedback()> edit)
{
    describe (button, title, key);
    addAndMakeVisible (button);
    button.onClick = [this, edit = std::move (edit)] { onGridEdit (edit()); };
}

void GridToolRow::showFollow (bool follow)
{
    followToggle.setToggleState (follow, juce::dontSendNotification);
}

void GridToolRow::layOut()
{
    lengthLabel.setBounds (layout.lengthLabel);
    lengthStepper.setBounds (layout.lengthStepper);
    followLabel.setBounds (layout.followLabel);
    followToggle.setBounds (layout.followToggle.withSizeKeepingCentre (layout.followToggleSize.x, layout.followToggleSize.y));
    shiftLeftButton.setBounds (layout.shiftLeft);
    shiftRightButton.setBounds (layout.shiftRight);
    reverseButton.setBounds (layout.reverse);
    clearButton.setBounds (layout.clear);
}

void GridToolRow::applyTheme()
{
    const auto labelColour = ThemePalette::of (*this).labelText();
    lengthLabel.setColour (juce::Label::textColourId, labelColour);
    followLabel.setColour (juce::Label::textColourId, labelColour);
    lengthStepper.applyTheme();
}
