#include "editor/arp/FreeRateDialog.h"

#include "editor/EditorServices.h"
#include "editor/arp/ArpTabText.h"
#include "editor/arp/ParameterGesture.h"
#include "editor/widgets/InlineDialog.h"
#include "model/ParameterIds.h"

namespace
{
juce::String hzText (double hz) { return juce::String (hz, 1); }
} // namespace

void openFreeRateDialog (EditorServices& services)
{
    auto& parameters = services.context().parameters;
    auto& song = services.context().song;
    auto* freeHz = dynamic_cast<juce::RangedAudioParameter*> (
        parameters.getParameter (ParamIds::arpFreeHz));

    if (freeHz == nullptr)
        return;

    const auto range = freeHz->getNormalisableRange();
    const auto wasFree =
        song.intValue (ParamIds::arpRate) == ParamIds::freeRateIndex;
    const auto valueAtOpening = song.plainValue (ParamIds::arpFreeHz);

    auto& dialog = services.showInlineDialog ("Free Rate",
                                              "Set the arp speed in Hz (0.1-50):");
    auto& knob = dialog.getKnob();
    knob.setNormalisableRange (
        { (double) range.start, (double) range.end, 0.1, (double) range.skew });
    knob.setValue (valueAtOpening, juce::dontSendNotification);
    knob.setTitle ("Free rate");

    dialog.addTextEditor ("hz", hzText (valueAtOpening), "Hz");
    dialog.addButton ("OK", 1);
    dialog.addButton ("Cancel", 0);

    auto* field = dialog.getTextEditor ("hz");
    auto* knobPointer = &knob;

    const auto feedbackFor = [freeHz] (float hz) {
        return ArpTabText::freeRateFeedback (freeHz->getText (freeHz->convertTo0to1 (hz), 0));
    };

    knob.onValueChange = [&services, field, knobPointer, wasFree, feedbackFor] {
        const auto hz = knobPointer->getValue();
        field->setText (hzText (hz), juce::dontSendNotification);

        if (wasFree)
        {
            setParameterAsGesture (services.context().parameters, ParamIds::arpFreeHz,
                                   (float) hz);
            const auto message = feedbackFor ((float) hz);
            services.postMessage (message.text, message.key);
        }
    };

    field->onTextChange = [field, knobPointer] {
        const auto typed = field->getText().getDoubleValue();

        if (typed > 0.0)
            knobPointer->setValue (typed, juce::dontSendNotification);
    };

    dialog.onResult = [&services, range, wasFree, valueAtOpening, feedbackFor] (int result, InlineDialog* self) {
        auto& params = services.context().parameters;
        auto& model = services.context().song;

        if (result == 1)
        {
            // Input that is not a number reads as 0 and lands on the minimum.
            const auto hz =
                range.snapToLegalValue (self->getText ("hz").getFloatValue());
            setParameterAsGesture (params, ParamIds::arpFreeHz, hz);
            setParameterAsGesture (params, ParamIds::arpRate,
                                   (float) ParamIds::freeRateIndex);
            const auto message = feedbackFor (hz);
            services.postMessage (message.text, message.key);
        }
        else if (wasFree && std::not_equal_to<>() (model.plainValue (ParamIds::arpFreeHz), valueAtOpening))
        {
            setParameterAsGesture (params, ParamIds::arpFreeHz, valueAtOpening);
            const auto message = feedbackFor (valueAtOpening);
            services.postMessage (message.text, message.key);
        }

        self->close();
    };
}
