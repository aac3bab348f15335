#include "EditorFixture.h"

#include "model/ParameterIds.h"

namespace
{
using ValueTexts = EditorFixture;

juce::RangedAudioParameter& parameterOf (PondwalkerAudioProcessor& processor, const char* id)
{
    return *processor.getEditorContext().parameters.getParameter (id);
}

void collectSliders (juce::Component& parent, juce::Array<juce::Slider*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            found.add (slider);

        collectSliders (*child, found);
    }
}
} // namespace

TEST_F (ValueTexts, EveryParameterReadsBackTheTextItShowsAtItsEndsDefaultAndMiddle)
{
    for (auto* p : processor->getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (parameter, nullptr);
        const auto range = parameter->getNormalisableRange();

        for (const auto plain : { range.start, range.end, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                  range.snapToLegalValue ((range.start + range.end) / 2.0f) })
        {
            const auto text = parameter->getText (parameter->convertTo0to1 (plain), 0);
            const auto back = parameter->convertFrom0to1 (parameter->getValueForText (text));
            EXPECT_NEAR (back, plain, range.interval > 0.0f ? range.interval / 2.0f : 1.0e-4f)
                << parameter->getParameterID() << " " << plain << " -> \"" << text << "\"";
        }
    }
}

TEST_F (ValueTexts, NumbersShowTheirMeaningAndUnitAndAcceptWhatAUserTypes)
{
    struct Case
    {
        const char* id;
        float plain;
        const char* shown;
        const char* typed; // another way to write the same value
    };

    for (const auto& c : { Case { ParamIds::arpCcLaneNumber, -2.0f, "Off", "off" },
                           Case { ParamIds::arpCcLaneNumber, -1.0f, "Velocity", "velocity" },
                           Case { ParamIds::arpCcLane2Number, 74.0f, "Cutoff (CC74)", "74" },
                           Case { ParamIds::arpCcLaneNumber, 20.0f, "CC20", "cc 20" },
                           Case { ParamIds::arpCcLaneNumber, 0.0f, "CC0", "CC0" },
                           Case { ParamIds::arpSwing, 0.25f, "25%", "25" },
                           Case { ParamIds::arpGate, 0.5f, "50%", "50 %" },
                           Case { ParamIds::arpSpice, 0.5f, "50%", "0.50" },
                           Case { ParamIds::arpSwing, 0.01f, "1%", "1" },
                           Case { ParamIds::arpOctave, 1.0f, "+1", "1" },
                           Case { ParamIds::arpOctave, -2.0f, "-2", "-2" },
                           Case { ParamIds::arpFreeHz, 2.0f, "2.0 Hz", "2" },
                           Case { ParamIds::synthCutoff, 920.0f, "920 Hz", "920" },
                           Case { ParamIds::synthAmpDecay, 0.15f, "0.15 s", "0.15" },
                           Case { ParamIds::synthAmpDecay, 0.153f, "0.153 s", "0.153s" },
                           Case { ParamIds::synthCharacter, 0.3f, "30%", "30" } })
    {
        auto& parameter = parameterOf (*processor, c.id);
        EXPECT_EQ (parameter.getText (parameter.convertTo0to1 (c.plain), 0), c.shown) << c.id;
        EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValueForText (c.typed)), c.plain, 1.0e-4f) << c.id << " " << c.typed;
    }
}

TEST_F (ValueTexts, EverySliderInTheWindowShowsItsParametersText)
{
    juce::Array<juce::Slider*> sliders;

    for (int tab = 0; tab < view().getTabs().getNumTabs(); ++tab)
        collectSliders (*view().getTabs().getTabContentComponent (tab), sliders);

    ASSERT_GE (sliders.size(), 9); // octaves, octave, gate, spice, swing and the synth's five

    for (auto* slider : sliders)
    {
        const auto shown = slider->getTextFromValue (slider->getValue());
        auto matches = false;

        for (auto* p : processor->getParameters())
            matches = matches || p->getCurrentValueAsText() == shown;

        EXPECT_TRUE (matches) << slider->getTitle() << " shows \"" << shown << "\"";
    }
}

TEST_F (ValueTexts, TheRateMenusFreeItemShowsTheFreeRatesText)
{
    auto& parameter = parameterOf (*processor, ParamIds::arpFreeHz);
    setParameter (ParamIds::arpFreeHz, 25.05f);
    setParameter (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    flushMessages();

    auto* tab = dynamic_cast<ArpTab*> (view().getTabs().getTabContentComponent (0));
    ASSERT_NE (tab, nullptr);
    EXPECT_EQ (tab->getRateMenu().getText(), "Free: " + parameter.getCurrentValueAsText());
    EXPECT_EQ (parameter.getCurrentValueAsText(), juce::String ("25.05 Hz"));
}
