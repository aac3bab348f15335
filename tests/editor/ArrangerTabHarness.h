/*
 * Runs an ArrangerTab on a headless processor and feeds its roll and marker editor hand-made mouse
 * events, with no editor window around them. The tab reaches the processor through
 * RecordingServices, which forwards playback reads to it and keeps posted messages in a list that
 * lastMessage() reads. A gesture has to start with press(), because dragTo() and releaseAt()
 * report the down position it stored. Work the tab leaves to the message loop gets its turn in
 * pump().
 */
#pragma once

#include "HeadlessProcessor.h"
#include "editor/EditorServices.h"
#include "editor/arranger/ArrangerTab.h"

#include <gtest/gtest.h>

namespace juce
{
// Declared by hand because JUCE defines this function without offering it in a public header. The
// signature has to match JUCE's own or the link fails.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

struct PostedMessage
{
    juce::String text, key;
};

class RecordingServices final : public EditorServices, private PlaybackView
{
public:
    // The context gets this object as its playback view, and the processor is held by reference,
    // so p has to outlive the services.
    explicit RecordingServices (PondwalkerAudioProcessor& p)
        : processor (p), editorContext { p.parameters, p.song, p.presets, p.getHistory(), p.getPatterns(), *this, EditorRequests { p.panicRequested, p.randomizeRequested, p.mutateRequested, p.followPlayingScene }, nullptr }
    {
    }

    EditorContext& context() noexcept override { return editorContext; }
    void postMessage (const juce::String& text, const juce::String& key) override { messages.push_back ({ text, key }); }
    // There is no dialog to return a reference to, so a test that opens one ends the whole run.
    InlineDialog& showInlineDialog (const juce::String&, const juce::String&) override { std::abort(); }
    void undo() override {}
    void redo() override {}

    std::vector<PostedMessage> messages;

private:
    int getPlayheadStep() const noexcept override { return processor.getPlayheadStep(); }
    bool isTransportPlaying() const noexcept override { return processor.isTransportPlaying(); }
    double getTransportTempo() const noexcept override { return processor.getTransportTempo(); }
    PitchList getDisplayChord() const noexcept override { return processor.getDisplayChord(); }
    HeldNotesSnapshot getHeldNotes() const noexcept override { return processor.getHeldNotesSnapshot(); }

    PondwalkerAudioProcessor& processor;
    EditorContext editorContext;
};

class ArrangerTabTest : public ::testing::Test
{
protected:
    // The order of these members matters: song and services refer into host, and tab refers to
    // services. Destruction runs in reverse, so the tab goes first.
    HeadlessProcessor host;
    SongModel& song = host.processor.song;
    RecordingServices services { host.processor };
    std::unique_ptr<ArrangerTab> tab;

    void SetUp() override
    {
        tab = std::make_unique<ArrangerTab> (services);
        tab->setBounds (0, 0, 1000, 640);
        pump();
        // Drops what the tab posted while it was being built, so lastMessage() starts out empty.
        services.messages.clear();
    }

    ArpRollView& roll() { return tab->getRollView(); }
    MarkerEditor& markerEditor() { return tab->getMarkerEditor(); }

    void pump (int milliseconds = 40)
    {
        // Runs for the full time even when the queue is empty, so that timers can come due; the 1
        // ms sleep keeps the wait from spinning.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    PostedMessage lastMessage() const
    {
        return services.messages.empty() ? PostedMessage {} : services.messages.back();
    }

    juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> downAt,
                                 juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, downAt, now, 1, position != downAt };
    }

    void press (juce::Component& c, juce::Point<float> at, bool right = false)
    {
        downPosition = at;
        c.mouseDown (mouseEvent (c, at, at, right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier));
    }

    void dragTo (juce::Component& c, juce::Point<float> at)
    {
        c.mouseDrag (mouseEvent (c, at, downPosition, juce::ModifierKeys::leftButtonModifier));
    }

    void releaseAt (juce::Component& c, juce::Point<float> at)
    {
        c.mouseUp (mouseEvent (c, at, downPosition, {}));
    }

    void click (juce::Component& c, juce::Point<float> at, bool right = false)
    {
        press (c, at, right);
        releaseAt (c, at);
    }

    // The middle of a page column in the roll grid.
    juce::Point<float> columnPoint (int column) const
    {
        const auto& g = tab->getRollView().getGeometry();
        return { g.columnX (column + 0.5), g.getGrid().getCentreY() };
    }

    juce::Point<float> flagPoint (int stepPos) const
    {
        const auto& g = tab->getRollView().getGeometry();
        return g.flagBounds (stepPos, tab->getRollView().getPage()).toFloat().getCentre().translated (-4.0f, 0.0f);
    }

    void addMarker (int slot, int stepPos)
    {
        // Slots count from 0, so slot 1 is Marker 2. This writes to the model directly and
        // replaces the slot's earlier actions with a single default one.
        auto& m = song.markers[(size_t) slot];
        m.used = true;
        m.stepPos = stepPos;
        m.actions = { MarkerAction {} };
    }

    juce::Point<float> downPosition;
};
