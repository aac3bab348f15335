#pragma once

#include "engine/ArpEngine.h"
#include "engine/Chords.h"
#include "engine/HeldNotes.h"
#include "engine/InBlockRenderer.h"
#include "playback/ArpOffChord.h"
#include "playback/BlockSettings.h"
#include "playback/KeyPressCatchUp.h"
#include "playback/SentNotes.h"
#include "playback/TransportReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class AuditionSynth;
class PatternPublisher;
class SongModel;

// What the render loop shares with the rest of the processor. The request
// flags and the standalone state are owned by the processor.
struct RenderLoopLinks
{
    SongModel& song;
    PatternPublisher& patterns;
    AuditionSynth& synth;
    BlockParameterSource& parameters;
    std::atomic<bool>& panicRequested;
    std::atomic<bool>& randomizeRequested;
    std::atomic<bool>& mutateRequested;
    std::atomic<bool>& renderRequested; // raised here, served by the message thread
    const std::atomic<bool>& standalonePlaying;
    const std::atomic<double>& internalBpm;
    const std::atomic<int>& parameterRevision; // counts changes of the parameters a render reads
};

// What the host tells one block beyond its buffers.
struct BlockContext
{
    juce::AudioPlayHead* playHead = nullptr;
    double sampleRate = 44100.0;
    bool standalone = false; // running in the standalone wrapper
    bool nonRealtime = false; // offline bounce: the block renders its own pattern
};

// The per-block work of the processor: held notes, Autoplay, the live
// chord, pattern playback, panic, channel changes, the Arp-off chord and the
// audition synth.
//
// process() belongs to the audio thread and never locks or waits; in
// realtime mode it never allocates either (an offline block's own render
// may grow its pattern). A block whose held notes changed renders the new
// chord's pattern itself until the message thread's render has caught up.
// prepare() runs wherever the host calls prepareToPlay,
// while no block is being processed. The getters marked "any thread" are what
// the editor reads.
class RenderLoop final
{
public:
    explicit RenderLoop (const RenderLoopLinks& links);

    // prepareToPlay: resets playback to a clean start and preallocates.
    void prepare (double sampleRate, int maximumBlockSize);

    void process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, const BlockContext& context);

    // A block under the host's bypass: the host's events pass through
    // untouched. The first one ends every note the plug-in sounds; the keys
    // are still followed meanwhile, and the first block played again ends
    // the passed-through notes still sounding, since it plays their keys.
    void processBypassed (juce::MidiBuffer& midi);

    // Any thread.
    int getPlayheadStep() const noexcept { return playheadStepShared.load (std::memory_order_relaxed); }
    bool isPlaying() const noexcept { return playingShared.load (std::memory_order_relaxed); }
    double getTempo() const noexcept { return tempoShared.load (std::memory_order_relaxed); }
    PitchList getDisplayChord() const noexcept { return engine.getDisplayChord(); }
    HeldNotesSnapshot copyHeldNotes() const noexcept { return heldNotes.copySnapshot(); }
    const HeldNotes& getHeldNotes() const noexcept { return heldNotes; }

    // Audio thread (and tests between blocks).
    int getNumSoundingNotes() const noexcept { return engine.getNumSoundingNotes(); }

private:
    struct LiveChord
    {
        PitchList untransposed; // shown when no chord span is
        PitchList transposed; // what the Arp-off chord plays
    };

    // Everything the live chord is built from. The same inputs build the
    // same chord ("Auto" voicing returns the chord it remembered), so a
    // block whose inputs match the last block's keeps its chord.
    struct LiveChordInputs
    {
        int heldNotesRevision = -1;
        ChordSettings chord;
        int scaleChoice = 0;
        int customScale = 0;
        int rootChoice = 0;
        int globalTransposeChoice = 0;

        bool operator== (const LiveChordInputs& other) const noexcept;
    };

    bool handlePanic (juce::MidiBuffer& midi, int outputChannel);
    // Note-offs for everything the plug-in sounds: the arpeggio's notes, the
    // Arp-off chord and whatever else the receiver still has sounding.
    void endSoundingNotes (juce::MidiBuffer& into, int channel) noexcept;
    void readTransport (const BlockContext& context, int numSamples);
    void endForcedSceneOnTransportStart();
    void raiseTriggerRequests (const BlockSettings& settings);
    void endNotesOnChannelChange (juce::MidiBuffer& midi, int outputChannel);
    void endPassedThroughNotes (juce::MidiBuffer& midi);
    const PatternPreview* trackHeldNotes (juce::MidiBuffer& midi, const BlockSettings& settings,
                                          const PatternPreview* pattern, const BlockContext& context);
    const PatternPreview* renderInsideBlock (const BlockSettings& settings, const BlockContext& context, bool realtime);
    // Builds liveChord anew when what it is made from changed; true then.
    bool updateLiveChord (const BlockSettings& settings);
    bool playArpeggio (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview* pattern,
                       int channel, int numSamples);
    void playFreeRate (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview& pattern,
                       int channel, int numSamples, bool arpJustOn);
    void playSyncedRate (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview& pattern,
                         int channel, int numSamples);
    bool playChord (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview* pattern,
                    const LiveChord& live, int channel);
    // A block through a tempo ramp: in spans, each at the ramp's tempo there.
    void playRampedSpans (const PatternPreview& pattern, const BlockSettings& settings, double blockStart,
                          double catchUpFrom, ArpEngine::SyncedLimits limits, int numSamples, int channel,
                          juce::MidiBuffer& midi);
    // Where in the block the host's loop wraps (-1: it does not).
    int loopWrapSample (double blockStart, double blockEnd, int numSamples) const noexcept;
    bool showSpanAtPlayhead (const PatternPreview& pattern);
    void renderAudition (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, const BlockSettings& settings);
    void applyMutedChannel (juce::MidiBuffer& midi, const BlockSettings& settings, int outputChannel);

    int notesUntilSample (int numSamples) const noexcept;
    void requestRender() noexcept;
    void setPlayheadStep (int step) noexcept;

    RenderLoopLinks links;

    HeldNotes heldNotes;
    Autoplay autoplay;
    ArpEngine engine;
    InBlockRenderer inBlockRenderer;
    SentNotes sentNotes;
    juce::MidiBuffer panicMidi;

    TransportReader transportReader;
    TransportState transport; // this block's
    FreeRunClock freeClock;
    KeyPressCatchUp catchUp;
    ArpOffChord arpOffChord;
    LiveChord liveChord;
    LiveChordInputs liveChordInputs; // heldNotesRevision -1: nothing built yet
    bool displayingLiveChord = false; // the display chord is liveChord's

    bool playedOwnPattern = false; // the last block played the in-block render
    bool bypassed = false; // the last block was the host's bypass
    bool wasPlayingForOverride = false;
    bool wasPlaying = false;
    int playheadStep = -1;
    int lastChannel = 0;
    bool outputMuted = false;
    float lastRandomizeValue = 0.0f;
    float lastMutateValue = 0.0f;
    bool wasFree = false;
    bool arpWasOn = true;
    bool heldWasNonEmpty = false;
    double expectedNextStep = 0.0; // where the last synced block ended, in 16ths
    bool expectingStep = false; // the last block played at a synced rate

    std::atomic<int> playheadStepShared { -1 };
    std::atomic<bool> playingShared { false };
    std::atomic<double> tempoShared { 120.0 };

    JUCE_DECLARE_NON_COPYABLE (RenderLoop)
};
