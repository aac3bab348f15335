#include "editor/widgets/SliderAttachment.h"

SliderAttachment::SliderAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                                    juce::Slider& sliderToUse, std::function<void (double value)> onUserChange)
    : slider (sliderToUse), attachment (parameters, parameterId, sliderToUse)
{
    slider.onDragStart = [this] { userIsChanging = true; };
    slider.onDragEnd = [this] { userIsChanging = false; };
    slider.onValueChange = [this, onUserChange = std::move (onUserChange)] {
        if (userIsChanging && onUserChange != nullptr)
            onUserChange (slider.getValue());
    };
}

SliderAttachment::~SliderAttachment()
{
    slider.onDragStart = nullptr;
    slider.onDragEnd = nullptr;
    slider.onValueChange = nullptr;
}
