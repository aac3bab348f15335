#include "editor/widgets/SpiceKnob.h"

#include "generators/Spice.h"

SpiceKnob::SpiceKnob()
{
    setTitle ("Spice");
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    setRange (0.0, 1.0, 0.01);
    valueChanged();
}

void SpiceKnob::valueChanged()
{
    const auto danger = Spice::isDanger (getValue());

    if ((bool) getProperties()["dangerMode"] != danger)
    {
        getProperties().set ("dangerMode", danger);
        repaint();
    }
}
