#include "editor/widgets/SliderAttachment.h"

SliderAttachment::SliderAttachment (ParameterWatcher& watcher, const juce::String& parameterId,
                                    juce::Slider& sliderToUse, std::function<void (double value)> onUserChange)
    : slider (sliderToUse), binding (watcher, *watcher.getParameters().getParameter (parameterId), [this] (float value) { showValue (value); })
{
    takeParameterRange (binding.getParameter());
    binding.showCurrentValue();
    slider.valueChanged();
    slider.addListener (this);

    slider.onDragStart = [this] { userIsChanging = true; };
    slider.onDragEnd = [this] { userIsChanging = false; };
    slider.onValueChange = [this, onUserChange = std::move (onUserChange)] {
        if (userIsChanging && onUserChange != nullptr)
            onUserChange (slider.getValue());
    };
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener (this);
    slider.onDragStart = nullptr;
    slider.onDragEnd = nullptr;
    slider.onValueChange = nullptr;
}

void SliderAttachment::takeParameterRange (const juce::RangedAudioParameter& parameter)
{
    auto* p = &parameter;
    slider.valueFromTextFunction = [p] (const juce::String& text) { return (double) p->convertFrom0to1 (p->getValueForText (text)); };
    slider.textFromValueFunction = [p] (double value) { return p->getText (p->convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    // The parameter's own mapping (skew, steps) between the ends the slider
    // converts within.
    auto range = parameter.getNormalisableRange();
    const auto mapping = [range] (auto convert) {
        return [range, convert] (double start, double end, double value) mutable {
            range.start = (float) start;
            range.end = (float) end;
            return (double) convert (range, (float) value);
        };
    };

    juce::NormalisableRange<double> sliderRange {
        (double) range.start, (double) range.end,
        mapping ([] (const juce::NormalisableRange<float>& r, float normalised) { return r.convertFrom0to1 (normalised); }),
        mapping ([] (const juce::NormalisableRange<float>& r, float value) { return r.convertTo0to1 (value); }),
        mapping ([] (const juce::NormalisableRange<float>& r, float value) { return r.snapToLegalValue (value); })
    };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);
}

void SliderAttachment::showValue (float value)
{
    const juce::ScopedValueSetter<bool> showing (showingParameter, true);
    slider.setValue (value, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! showingParameter)
        binding.setValueAsPartOfGesture ((float) slider.getValue());
}
