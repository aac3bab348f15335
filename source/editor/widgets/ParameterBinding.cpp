#include "editor/widgets/ParameterBinding.h"

ParameterBinding::ParameterBinding (ParameterWatcher& watcher, juce::RangedAudioParameter& parameterToBind,
                                    std::function<void (float value)> onValueToUse)
    : parameter (parameterToBind), onValue (std::move (onValueToUse)), watch (watcher.follow (parameter.paramID, [this] { showCurrentValue(); }))
{
}

void ParameterBinding::showCurrentValue()
{
    if (onValue != nullptr)
        onValue (parameter.convertFrom0to1 (parameter.getValue()));
}

void ParameterBinding::setValueAsCompleteGesture (float value)
{
    const auto normalised = parameter.convertTo0to1 (value);

    if (holds (normalised))
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

void ParameterBinding::beginGesture() { parameter.beginChangeGesture(); }

void ParameterBinding::setValueAsPartOfGesture (float value)
{
    const auto normalised = parameter.convertTo0to1 (value);

    if (! holds (normalised))
        parameter.setValueNotifyingHost (normalised);
}

void ParameterBinding::endGesture() { parameter.endChangeGesture(); }
