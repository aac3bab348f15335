#include "EditorFixture.h"

#include "editor/ParameterWatcher.h"
#include "editor/settings/SettingsTab.h"
#include "editor/widgets/FilledToggleButton.h"
#include "model/ParameterIds.h"

#include <optional>
#include <thread>

namespace
{
// What the host hears of one parameter.
struct HostGestures final : juce::AudioProcessorListener
{
    explicit HostGestures (int parameterIndex)
        : index (parameterIndex) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { changes += i == index ? 1 : 0; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { begins += i == index ? 1 : 0; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { ends += i == index ? 1 : 0; }

    const int index;
    int begins = 0, ends = 0, changes = 0;
};

class ControlBindings : public EditorFixture
{
protected:
    juce::RangedAudioParameter& parameter (const char* id)
    {
        return *processor->getEditorContext().parameters.getParameter (id);
    }

    template <typename Control>
    Control& showControl (int tab, const juce::String& title)
    {
        view().getTabs().setCurrentTabIndex (tab);
        flushMessages();
        auto* control = findControl<Control> (view(), title);
        EXPECT_NE (control, nullptr) << title;
        return *control;
    }

    // As a host's automation arrives: on a thread of its own.
    static void moveFromAnotherThread (juce::RangedAudioParameter& p, float normalised)
    {
        std::thread ([&p, normalised] { p.setValueNotifyingHost (normalised); }).join();
    }
};
} // namespace

// A knob takes its parameter's skewed, stepped range, default and texts, so
// the host and the window agree on every position; a drag is one gesture.
TEST_F (ControlBindings, AKnobMapsAsItsParameterAndADragIsOneGesture)
{
    auto& cutoffParameter = parameter (ParamIds::synthCutoff);
    auto& cutoff = showControl<juce::Slider> (2, "Cutoff");

    for (const auto value : { 80.0f, 300.0f, 920.0f, 5000.0f, 18000.0f })
        EXPECT_NEAR (cutoff.valueToProportionOfLength (value), cutoffParameter.convertTo0to1 (value), 1.0e-6) << value;

    EXPECT_EQ (cutoff.getInterval(), 1.0);
    EXPECT_DOUBLE_EQ (cutoff.getDoubleClickReturnValue(), 920.0);

    auto& gateParameter = parameter (ParamIds::arpGate);
    auto& gate = showControl<juce::Slider> (0, "Gate");
    const auto gateText = gateParameter.getText (gateParameter.convertTo0to1 (0.35f), 0);
    EXPECT_EQ (gate.getTextFromValue (0.35), gateText);
    EXPECT_NEAR (gate.getValueFromText (gateText), 0.35, 1.0e-6);

    HostGestures host (cutoffParameter.getParameterIndex());
    processor->addListener (&host);
    showControl<juce::Slider> (2, "Cutoff");
    const auto centre = cutoff.getLocalBounds().toFloat().getCentre();
    press (cutoff, centre);

    for (const auto dy : { 10.0f, 20.0f, 30.0f })
        drag (cutoff, centre - juce::Point<float> (0.0f, dy));

    release (cutoff, centre - juce::Point<float> (0.0f, 30.0f));
    processor->removeListener (&host);

    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_GE (host.changes, 2);
    EXPECT_FLOAT_EQ (cutoffParameter.convertFrom0to1 (cutoffParameter.getValue()), (float) cutoff.getValue());
}

// A pick in a menu and a click on a toggle each reach the host as one
// complete gesture.
TEST_F (ControlBindings, APickAndAClickAreEachOneCompleteGesture)
{
    auto& channelParameter = parameter (ParamIds::midiChannel);
    HostGestures channelHost (channelParameter.getParameterIndex());
    processor->addListener (&channelHost);
    showControl<juce::ComboBox> (2, "MIDI Channel").setSelectedItemIndex (4, juce::sendNotificationSync);
    processor->removeListener (&channelHost);

    EXPECT_EQ (channelHost.begins, 1);
    EXPECT_EQ (channelHost.changes, 1);
    EXPECT_EQ (channelHost.ends, 1);
    EXPECT_EQ (juce::roundToInt (channelParameter.convertFrom0to1 (channelParameter.getValue())), 4);

    auto& latchParameter = parameter (ParamIds::latch);
    const auto wasOn = latchParameter.getValue() >= 0.5f;
    HostGestures latchHost (latchParameter.getParameterIndex());
    processor->addListener (&latchHost);
    click (showControl<FilledToggleButton> (2, "Latch"));
    processor->removeListener (&latchHost);

    EXPECT_EQ (latchHost.begins, 1);
    EXPECT_EQ (latchHost.changes, 1);
    EXPECT_EQ (latchHost.ends, 1);
    EXPECT_NE (latchParameter.getValue() >= 0.5f, wasOn);
}

// A move on the message thread reaches a follower at once; one from another
// thread only when the watcher is polled, once. An ended watch is never
// called again, even when it ends inside a poll or outlives the watcher.
TEST_F (ControlBindings, AWatchFollowsEveryThreadAndEndsForGood)
{
    auto& swing = parameter (ParamIds::arpSwing);
    auto watcher = std::make_unique<ParameterWatcher> (processor->getEditorContext().parameters);
    int calls = 0;
    std::optional<ParameterWatcher::ScopedWatch> follower (watcher->follow (ParamIds::arpSwing, [&] { ++calls; }));

    swing.setValueNotifyingHost (0.2f);
    EXPECT_EQ (calls, 1);

    moveFromAnotherThread (swing, 0.6f);
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (watcher->poll());
    EXPECT_EQ (calls, 2);
    EXPECT_FALSE (watcher->poll());
    EXPECT_EQ (calls, 2);

    follower.reset();
    swing.setValueNotifyingHost (0.3f);
    moveFromAnotherThread (swing, 0.7f);
    watcher->poll();
    EXPECT_EQ (calls, 2);

    // The first callback ends both watches, the running one included.
    std::optional<ParameterWatcher::ScopedWatch> first, second;
    int firstCalls = 0, secondCalls = 0;
    first.emplace (watcher->follow (ParamIds::arpSwing, [&] {
        ++firstCalls;
        first.reset();
        second.reset();
    }));
    second.emplace (watcher->follow (ParamIds::arpSwing, [&] { ++secondCalls; }));
    moveFromAnotherThread (swing, 0.1f);
    watcher->poll();
    swing.setValueNotifyingHost (0.5f);
    watcher->poll();
    EXPECT_EQ (firstCalls, 1);
    EXPECT_EQ (secondCalls, 0);

    // Ended at once on the message thread, from inside its own callback.
    std::optional<ParameterWatcher::ScopedWatch> once;
    int onceCalls = 0;
    once.emplace (watcher->follow (ParamIds::arpSwing, [&] {
        ++onceCalls;
        once.reset();
    }));
    swing.setValueNotifyingHost (0.9f);
    swing.setValueNotifyingHost (0.4f);
    EXPECT_EQ (onceCalls, 1);

    auto outlives = watcher->follow (ParamIds::arpSwing, [&] { ++calls; });
    watcher.reset();
    swing.setValueNotifyingHost (0.8f);
    EXPECT_EQ (calls, 2);
}
