#pragma once

#include "HeadlessProcessor.h"
#include "MessageDispatch.h"
#include "editor/PondwalkerAudioProcessorEditor.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The first child of parent of that type: the window adds its panels and
// dialogs as children of the view or of itself.
template <typename Child>
Child* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Child*> (child))
            return found;

    return nullptr;
}

// A real processor and its real editor on a (virtual) desktop, driven as a
// user drives them: mouse presses, drags and releases at logical
// coordinates of any component of the window, key presses, and a message
// loop pumped for timers and asynchronous calls. Message thread.
class EditorFixture : public testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    void SetUp() override
    {
        processor = std::make_unique<PondwalkerAudioProcessor>();
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        openEditor();
    }

    void TearDown() override
    {
        closeEditor();
        processor.reset();
        flushMessages();
    }

    void openEditor()
    {
        editor.reset (dynamic_cast<PondwalkerAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->toFront (true);
        flushMessages();
    }

    // As a host's wrapper does it: the processor hears first.
    void closeEditor()
    {
        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());

        editor.reset();
    }

    MainView& view() { return editor->getMainView(); }
    HeaderBar& header() { return view().getHeader(); }
    juce::String infoText() { return view().getInfoBar().getShownText(); }
    // A mark in the info bar that any later message replaces.
    void markShown() { view().showMessage ("-", {}); }
    bool nothingShown() { return infoText() == "-"; }

    // Handles every message posted so far (asynchronous updates, parameter
    // attachments, the window's own calls and what they post in turn), then
    // runs one pass of the window's timer, on which what it shows follows.
    void flushMessages()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        if (editor != nullptr)
            view().tick();
    }

    // Runs the message loop until the condition holds or the time is up.
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }

    // Mouse input, through the window's peer as the operating system
    // delivers it; positions are in the local (logical) coordinates of the
    // component given.
    void moveMouse (juce::Component& target, juce::Point<float> local)
    {
        sendMouse (target, local, {});
    }

    void press (juce::Component& target, juce::Point<float> local, juce::ModifierKeys mods = {})
    {
        sendMouse (target, local, {});
        sendMouse (target, local, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void drag (juce::Component& target, juce::Point<float> local, juce::ModifierKeys mods = {})
    {
        sendMouse (target, local, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
    }

    void release (juce::Component& target, juce::Point<float> local, juce::ModifierKeys mods = {})
    {
        sendMouse (target, local, mods.withoutMouseButtons());
    }

    void click (juce::Component& target, juce::Point<float> local = { -1.0f, -1.0f }, juce::ModifierKeys mods = {})
    {
        if (local.x < 0.0f)
            local = target.getLocalBounds().toFloat().getCentre();

        press (target, local, mods);
        release (target, local, mods);
    }

    // A key press as the window receives it: to the focused component, then
    // up through its parents.
    bool pressKey (const juce::KeyPress& key)
    {
        auto* peer = editor->getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

    static juce::KeyPress commandKey (char character, bool shift = false)
    {
        auto mods = juce::ModifierKeys (juce::ModifierKeys::commandModifier);

        if (shift)
            mods = mods.withFlags (juce::ModifierKeys::shiftModifier);

        return juce::KeyPress (character, mods, 0);
    }

    // The first control of the type below parent whose accessible title is title.
    template <typename Control>
    static Control* findControl (juce::Component& parent, const juce::String& title)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* control = dynamic_cast<Control*> (child); control != nullptr && control->getTitle() == title)
                return control;

            if (auto* found = findControl<Control> (*child, title))
                return found;
        }

        return nullptr;
    }

    // Plays blocks with the transport running and the given keys held.
    void holdNotes (std::initializer_list<int> notes)
    {
        juce::MidiBuffer midi;

        for (auto note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        playBlocks (1, midi);
    }

    // Holds a C major chord and plays, letting the processor render on the
    // message thread, until the playhead is on a step.
    bool playUntilThePlayheadRuns()
    {
        holdNotes ({ 60, 64, 67 });

        for (int i = 0; i < 100 && processor->getEditorContext().playback.getPlayheadStep() < 0; ++i)
        {
            processor->refreshPreview();
            playBlocks (1);
        }

        return processor->getEditorContext().playback.getPlayheadStep() >= 0;
    }

    void playBlocks (int count, juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        playHead.playing = true;

        for (int i = 0; i < count; ++i)
        {
            audio.clear();
            processor->processBlock (audio, midi);
            midi.clear();
            playHead.timeInSamples += blockSize;
        }
    }

    void setParameter (const char* id, float plainValue)
    {
        processor->getEditorContext().song.setPlainValue (id, plainValue);
    }

    std::unique_ptr<PondwalkerAudioProcessor> processor;
    std::unique_ptr<PondwalkerAudioProcessorEditor> editor;
    ControlledPlayHead playHead;

private:
    void sendMouse (juce::Component& target, juce::Point<float> local, juce::ModifierKeys mods)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto inPeer = editor->getLocalPoint (&target, local);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
};
