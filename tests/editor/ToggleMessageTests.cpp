#include "EditorFixture.h"

#include "model/ParameterIds.h"

namespace
{
juce::ToggleButton* findToggle (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child); toggle != nullptr && toggle->getTitle() == title)
            return toggle;

        if (auto* found = findToggle (*child, title))
            return found;
    }

    return nullptr;
}

class ToggleMessages : public EditorFixture
{
};
} // namespace

// A host's automation or a preset load moves the parameter behind a toggle;
// the toggle shows it, but only the user's click reports it.
TEST_F (ToggleMessages, OnlyTheUsersClickReportsAToggle)
{
    const struct
    {
        int tab;
        const char* title;
        const char* parameterId;
    } toggles[] = {
        { 0, "Input", ParamIds::arpInputEnabled },
        { 0, "Arp", ParamIds::arpEnabled },
        { 1, "Arranger", ParamIds::arpArrangerEnabled },
        { 2, "Latch", ParamIds::latch },
        { 2, "Expanded", ParamIds::arpComplex },
        { 2, "Tie Notes", ParamIds::arpTies },
        { 2, "Audition Synth", ParamIds::synthEnabled },
    };

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.title);
        view().getTabs().setCurrentTabIndex (t.tab);
        pump (60);
        auto* toggle = findToggle (view(), t.title);
        ASSERT_NE (toggle, nullptr);

        const auto wasOn = processor->song.boolValue (t.parameterId);
        const auto before = infoText();
        setParameter (t.parameterId, wasOn ? 0.0f : 1.0f);
        pump (60);
        EXPECT_EQ (toggle->getToggleState(), ! wasOn);
        EXPECT_EQ (infoText(), before);

        click (*toggle);
        pump (60);
        EXPECT_EQ (processor->song.boolValue (t.parameterId), wasOn);
        EXPECT_TRUE (infoText().startsWith (juce::String (t.title) + ": " + (wasOn ? "On" : "Off"))) << infoText();
    }
}
