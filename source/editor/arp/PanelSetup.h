#pragma once

#include "generators/EditFeedback.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorServices;

// The set-up steps the Arp tab's panels share for their controls.
namespace PanelSetup
{
// Names a control for screen readers and, given a key, gives it the info
// bar's description as help text.
void describe (juce::Component& component, const juce::String& title, const juce::String& key);

// A caption that lets clicks through to what lies under it.
void addLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
               juce::Justification justification);

void setUpRotary (juce::Slider& knob);

void post (EditorServices& services, const EditFeedback& feedback);
} // namespace PanelSetup
