#pragma once

#include "engine/HeldNotes.h"
#include "engine/PatternPublisher.h"
#include "engine/PitchList.h"
#include "history/UndoHistory.h"
#include "model/SongModel.h"
#include "presets/PresetLibrary.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// What the window shows of playback. Any thread; every answer is a copy of
// what the audio thread published last.
class PlaybackView
{
public:
    virtual ~PlaybackView() = default;

    // The 16th step of the loop at the playhead, -1 while stopped.
    virtual int getPlayheadStep() const noexcept = 0;
    virtual bool isTransportPlaying() const noexcept = 0;
    // The tempo of the last block (the host's, or the standalone clock's).
    virtual double getTransportTempo() const noexcept = 0;
    // The chord span at the playhead, or the live chord.
    virtual PitchList getDisplayChord() const noexcept = 0;
    virtual HeldNotesSnapshot getHeldNotes() const noexcept = 0;
};

// The standalone app's own transport: its Play button and tempo. Message
// thread.
class StandaloneTransport
{
public:
    virtual ~StandaloneTransport() = default;

    // The tempo range the app offers and keeps, in BPM.
    static constexpr double minTempo = 20.0;
    static constexpr double maxTempo = 300.0;

    virtual bool isPlaying() const noexcept = 0;
    virtual void setPlaying (bool shouldPlay) = 0;
    virtual double getTempo() const noexcept = 0;
    // Takes effect at once; the settings file is written once the value settles.
    virtual void setTempo (double bpm) = 0;
};

// Flags the window and the audio thread raise for each other.
struct EditorRequests
{
    // Window -> audio thread: the next block ends every note.
    std::atomic<bool>& panic;
    // Audio thread -> window: the host moved the Randomize or Mutate trigger;
    // the window's timer runs the operation and lowers the flag.
    std::atomic<bool>& randomize;
    std::atomic<bool>& mutate;
    // The Arp tab's Follow toggle; kept here so it survives the window.
    bool& followPlayingScene;
    // Whether the last preset loaded from the header was a user preset, or
    // the User tab was last shown: the preset panel opens on that tab.
    bool& lastPresetWasUser;
};

// Everything the window works through. Only the editor shell knows the
// processor; it builds its screens from this, and a test can build one from
// a song model alone.
struct EditorContext
{
    juce::AudioProcessorValueTreeState& parameters;
    SongModel& song;
    PresetLibrary& presets;
    PwkUndo::UndoHistory& history;
    // The published patterns: the roll view and the MIDI drag acquire them;
    // the Arranger tab's "Follow pitch" sets fixedRootWanted.
    PatternPublisher& patterns;
    const PlaybackView& playback;
    EditorRequests requests;
    // nullptr inside a plug-in host.
    StandaloneTransport* standalone;
};
