#include "EditorFixture.h"

#include "model/ParameterIds.h"

#include <thread>

namespace
{
class UserChangeMessages : public EditorFixture
{
protected:
    // As host automation arrives: on a thread of the host's.
    void automate (const char* parameterId, float plainValue)
    {
        auto* parameter = processor->getEditorContext().parameters.getParameter (parameterId);
        ASSERT_NE (parameter, nullptr) << parameterId;
        std::thread host ([parameter, plainValue] { parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue)); });
        host.join();
    }
};
} // namespace

// A host's automation or a preset load moves the parameter behind a toggle;
// the toggle shows it, but only the user's click reports it.
TEST_F (UserChangeMessages, OnlyTheUsersClickReportsAToggle)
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
        flushMessages();
        auto* toggle = findControl<juce::ToggleButton> (view(), t.title);
        ASSERT_NE (toggle, nullptr);

        const auto wasOn = processor->getEditorContext().song.boolValue (t.parameterId);
        markShown();
        setParameter (t.parameterId, wasOn ? 0.0f : 1.0f);
        flushMessages();
        EXPECT_EQ (toggle->getToggleState(), ! wasOn);
        EXPECT_TRUE (nothingShown()) << infoText();

        click (*toggle);
        flushMessages();
        EXPECT_EQ (processor->getEditorContext().song.boolValue (t.parameterId), wasOn);
        EXPECT_TRUE (infoText().startsWith (juce::String (t.title) + ": " + (wasOn ? "On" : "Off"))) << infoText();
    }
}

// Host automation moves the knobs, menus and steppers; they show the new value, but
// neither the info bar nor the undo history hears of it. The user's own turn
// of a knob still reports it.
TEST_F (UserChangeMessages, HostAutomationMovesKnobsAndMenusSilently)
{
    const struct
    {
        int tab;
        const char* title;
        const char* parameterId;
        float value;
        bool menu;
    } controls[] = {
        { 0, "Spice", ParamIds::arpSpice, 0.9f, false },
        { 1, "Spice", ParamIds::arpSpice, 0.2f, false },
        { 0, "Swing", ParamIds::arpSwing, 0.4f, false },
        { 0, "Gate", ParamIds::arpGate, 0.8f, false },
        { 0, "Octave", ParamIds::arpOctave, 1.0f, false },
        { 0, "Octaves", ParamIds::arpOctaves, 3.0f, false },
        { 0, "Mode", ParamIds::arpMode, 2.0f, true },
        { 0, "Rate", ParamIds::arpRate, 5.0f, true },
        { 0, "Bass", ParamIds::arpAddBass, 1.0f, true },
        { 0, "Chord Type", ParamIds::arpChordType, 2.0f, true },
        { 0, "Voicing", ParamIds::arpVoicing, 1.0f, true },
        { 2, "Velocity", ParamIds::velocityMode, 1.0f, true },
        { 2, "Transpose", ParamIds::globalTranspose, 3.0f, true },
        { 2, "Space", ParamIds::synthSpace, 0.7f, false },
        { 2, "Root", ParamIds::root, 5.0f, true },
        { 2, "Scale", ParamIds::scale, 3.0f, true },
    };

    for (const auto& c : controls)
    {
        SCOPED_TRACE (c.title);
        view().getTabs().setCurrentTabIndex (c.tab);
        flushMessages();
        markShown();
        automate (c.parameterId, c.value);
        flushMessages();

        if (c.menu)
        {
            auto* menu = findControl<juce::ComboBox> (view(), c.title);
            ASSERT_NE (menu, nullptr);
            EXPECT_EQ (menu->getSelectedItemIndex(), (int) c.value);
        }
        else
        {
            auto* knob = findControl<juce::Slider> (view(), c.title);
            ASSERT_NE (knob, nullptr);
            EXPECT_NEAR (knob->getValue(), c.value, 1.0e-4);
        }

        EXPECT_TRUE (nothingShown()) << infoText();
    }

    // The length steppers and the lane destination follow without a word too.
    const struct
    {
        int tab;
        const char* parameterId;
        float value;
    } others[] = {
        { 0, ParamIds::arpGridLength, 7.0f },
        { 0, ParamIds::arpCcLaneNumber, 1.0f },
        { 1, ParamIds::arpLength, 1.0f },
    };

    for (const auto& o : others)
    {
        SCOPED_TRACE (o.parameterId);
        view().getTabs().setCurrentTabIndex (o.tab);
        flushMessages();
        markShown();
        automate (o.parameterId, o.value);
        flushMessages();
        EXPECT_TRUE (nothingShown()) << infoText();
    }

    // Every move above has been shown, and the window's pass after them has
    // run: had any been announced, it would be recorded or pending now.
    flushMessages();
    EXPECT_FALSE (processor->getEditorContext().history.hasPendingEdit());
    EXPECT_FALSE (processor->getEditorContext().history.canUndo());

    view().getTabs().setCurrentTabIndex (0);
    flushMessages();
    auto* gate = findControl<juce::Slider> (view(), "Gate");
    ASSERT_NE (gate, nullptr);
    const auto centre = gate->getLocalBounds().getCentre().toFloat();
    press (*gate, centre);
    drag (*gate, centre.translated (0.0f, -30.0f));
    release (*gate, centre.translated (0.0f, -30.0f));
    flushMessages();
    EXPECT_TRUE (infoText().startsWith ("Gate: ")) << infoText();
}
