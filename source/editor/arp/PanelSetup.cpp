#include "editor/arp/PanelSetup.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"

namespace PanelSetup
{
void describe (juce::Component& component, const juce::String& title, const juce::String& key)
{
    component.setTitle (title);

    if (key.isNotEmpty())
        component.setHelpText (::describe (key));
}

void addLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
               juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
    parent.addAndMakeVisible (label);
}

void setUpRotary (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f,
                              juce::MathConstants<float>::pi * 2.8f, true);
}

void post (EditorServices& services, const EditFeedback& feedback)
{
    services.postMessage (feedback.text, feedback.key);
}
} // namespace PanelSetup
