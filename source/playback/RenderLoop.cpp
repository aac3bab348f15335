#include "playback/RenderLoop.h"

#include "engine/PatternPublisher.h"
#include "engine/ShortMidi.h"
#include "engine/StepTiming.h"
#include "model/SongModel.h"
#include "synth/AuditionSynth.h"

#include <cmath>

namespace
{
// Room for a panic: every note the engine can have sounding, the Arp-off
// chord and the two controllers, at the MidiBuffer's per-event cost.
constexpr int panicEvents = ArpEngine::maxSoundingNotes + PitchList::capacity + 2;
constexpr int bytesPerEvent = 16;

// Non-note messages of one block that pass through without growing the
// held-note tracker's scratch buffer.
constexpr int passThroughBytes = 32768;

// The panic buffer also takes the host's events behind the ends when a
// bypass begins.
constexpr size_t panicBytes = (size_t) (panicEvents * bytesPerEvent + passThroughBytes);

int outputChannelFor (int channelChoice, int lastChannel) noexcept
{
    if (channelChoice >= 1)
        return juce::jmin (channelChoice, 16);

    return lastChannel >= 1 ? lastChannel : 1;
}

// The loop step a position stands on, 0 for an empty loop.
int loopStep (double position, int loopLength) noexcept
{
    return juce::jmax (0, Autoplay::loopStepAt (position, loopLength));
}
} // namespace

RenderLoop::RenderLoop (const RenderLoopLinks& linksToUse)
    : links (linksToUse)
{
    panicMidi.ensureSize (panicBytes);
}

void RenderLoop::prepare (double sampleRate, int maximumBlockSize)
{
    transportReader.reset (sampleRate);
    transport = transportReader.get();

    heldNotes.clearAll();
    heldNotes.reserveMidiBytes (passThroughBytes);
    panicMidi.ensureSize (panicBytes);
    sentNotes.clear();
    bypassed = false;

    links.synth.prepare (sampleRate, juce::jmax (maximumBlockSize, 1));

    engine.flush (nullptr, 1);
    inBlockRenderer.reset();
    playedOwnPattern = false;
    freeClock.reset();
    catchUp.reset();
    arpOffChord.forget();
    liveChordInputs = {};
    displayingLiveChord = false;
    wasFree = false;
    arpWasOn = false;
    wasPlaying = false;
    heldWasNonEmpty = false;
    expectingStep = false;
    setPlayheadStep (-1);
    lastChannel = 0;
    outputMuted = false;
    autoplay.reset();
    playingShared.store (false, std::memory_order_relaxed);
    tempoShared.store (120.0, std::memory_order_relaxed);
}

//==============================================================================
void RenderLoop::process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, const BlockContext& context)
{
    const juce::ScopedNoDenormals noDenormals;
    audio.clear();

    const auto numSamples = audio.getNumSamples();
    const auto& settings = links.parameters.read();
    const auto channel = outputChannelFor (settings.midiChannel, lastChannel);

    if (handlePanic (midi, channel))
        return;

    readTransport (context, numSamples);
    endForcedSceneOnTransportStart();
    raiseTriggerRequests (settings);

    if (heldNotes.setLatch (settings.latch))
        requestRender();

    const auto* pattern = trackHeldNotes (midi, settings, links.patterns.followPitch.acquire(), context);

    // After the held notes have taken the block's note messages, so that the
    // old channel's note-offs go out instead of reading as key releases.
    endNotesOnChannelChange (midi, channel);
    endPassedThroughNotes (midi);
    catchUp.book (heldNotes.getHeld().isEmpty(), transport.step, heldNotes.getRevision(), heldNotes.getFilledAt());
    const auto chordChanged = updateLiveChord (settings);

    const auto spanShown = settings.arpEnabled ? playArpeggio (midi, settings, pattern, channel, numSamples)
                                               : playChord (midi, settings, pattern, liveChord, channel);

    if (spanShown)
        displayingLiveChord = false;
    else if (! displayingLiveChord || chordChanged)
        engine.setDisplayChord (liveChord.untransposed.data(), liveChord.untransposed.size());

    displayingLiveChord = ! spanShown;

    renderAudition (audio, midi, settings);
    applyMutedChannel (midi, settings, channel);
    sentNotes.take (midi);
}

bool RenderLoop::handlePanic (juce::MidiBuffer& midi, int outputChannel)
{
    if (! links.panicRequested.exchange (false, std::memory_order_acq_rel))
        return false;

    // Everything the plug-in started ends, and nothing the host sent this
    // block goes out.
    const auto channel = lastChannel >= 1 ? lastChannel : outputChannel;
    panicMidi.clear();
    endSoundingNotes (panicMidi, channel);
    ShortMidi::silenceChannel (panicMidi, channel, 0);

    heldNotes.clearAll();
    requestRender();

    midi.clear();
    midi.addEvents (panicMidi, 0, -1, 0);

    links.synth.stopAllVoices();
    autoplay.reset();
    return true;
}

void RenderLoop::endSoundingNotes (juce::MidiBuffer& into, int channel) noexcept
{
    engine.flush (&into, channel);
    arpOffChord.end (into, channel);
    sentNotes.take (into);
    sentNotes.endAll (into);
}

void RenderLoop::processBypassed (juce::MidiBuffer& midi)
{
    if (! bypassed)
    {
        bypassed = true;
        panicMidi.clear();
        endSoundingNotes (panicMidi, juce::jmax (1, lastChannel));
        links.synth.stopAllVoices();
        setPlayheadStep (-1);

        // The ends go first, so a key struck on the same sample sounds.
        panicMidi.addEvents (midi, 0, -1, 0);
        midi.clear();
        midi.addEvents (panicMidi, 0, -1, 0);
    }

    if (heldNotes.followKeys (midi))
        requestRender();

    sentNotes.take (midi);
}

void RenderLoop::endPassedThroughNotes (juce::MidiBuffer& midi)
{
    if (! bypassed)
        return;

    bypassed = false;
    sentNotes.endAll (midi);
}

void RenderLoop::readTransport (const BlockContext& context, int numSamples)
{
    TransportReader::Sources sources;
    sources.playHead = context.playHead;
    sources.sampleRate = context.sampleRate;
    sources.standalone = context.standalone;
    sources.standalonePlaying = links.standalonePlaying.load (std::memory_order_relaxed);
    sources.internalBpm = links.internalBpm.load (std::memory_order_relaxed);
    transport = transportReader.read (sources, numSamples);

    playingShared.store (transport.playing, std::memory_order_relaxed);
    tempoShared.store (transport.tempo, std::memory_order_relaxed);
}

void RenderLoop::endForcedSceneOnTransportStart()
{
    // The forced scene is part of the render input, so the pattern follows.
    if (transport.playing && ! wasPlayingForOverride && links.song.clearPlayingSceneOverride())
        requestRender();

    wasPlayingForOverride = transport.playing;
}

void RenderLoop::raiseTriggerRequests (const BlockSettings& settings)
{
    if (settings.randomizeValue > 0.5f && lastRandomizeValue <= 0.5f)
        links.randomizeRequested.store (true);

    if (settings.mutateValue > 0.5f && lastMutateValue <= 0.5f)
        links.mutateRequested.store (true);

    lastRandomizeValue = settings.randomizeValue;
    lastMutateValue = settings.mutateValue;
}

void RenderLoop::endNotesOnChannelChange (juce::MidiBuffer& midi, int outputChannel)
{
    if (lastChannel >= 1 && lastChannel != outputChannel)
    {
        engine.flush (&midi, lastChannel);
        arpOffChord.end (midi, lastChannel);
    }

    lastChannel = outputChannel;
}

const PatternPreview* RenderLoop::trackHeldNotes (juce::MidiBuffer& midi, const BlockSettings& settings,
                                                  const PatternPreview* pattern, const BlockContext& context)
{
    AutoplayInputs inputs;
    inputs.standalone = context.standalone;
    inputs.standalonePlaying = links.standalonePlaying.load (std::memory_order_relaxed);
    inputs.autoplayOn = settings.autoplay;
    inputs.hostPlaying = transport.playing;
    inputs.rootChoice = settings.rootChoice;

    if (settings.arpEnabled && transport.playing && pattern != nullptr && ! pattern->chordSpans.empty())
    {
        if (const auto* span = pattern->findSpan (Autoplay::loopStepAt (transport.step, pattern->length)))
            inputs.patternRootPitchClass = span->keyRoot;
    }

    if (heldNotes.processMidi (midi, autoplay.step (heldNotes, inputs)))
        requestRender();

    // The block that lets go of the last key plays on with the pattern of
    // the keys, up to the release.
    if (heldNotes.getHeld().isEmpty() && heldNotes.getEmptiedAt() > 0)
        return playedOwnPattern ? inBlockRenderer.getLast() : pattern;

    const PatternPreview* own = nullptr;

    // Offline every block renders what changed itself. In realtime the
    // message thread renders a new chord a block or more later: until its
    // pattern has the held notes this block ends with, the block renders it
    // itself, so that the chord's first notes start on time.
    if (context.nonRealtime)
        own = renderInsideBlock (settings, context, false);
    else if (pattern == nullptr || pattern->heldNotesRevision != heldNotes.getRevision())
        own = renderInsideBlock (settings, context, true);

    playedOwnPattern = own != nullptr;
    return own != nullptr ? own : pattern;
}

const PatternPreview* RenderLoop::renderInsideBlock (const BlockSettings& settings, const BlockContext& context,
                                                     bool realtime)
{
    // Offline, blocks come back to back and the message thread may never get
    // to render: every block renders its pattern itself when anything in it
    // changed, from the song as the message thread last published it.
    const auto playsByItself = context.standalone ? links.standalonePlaying.load() : settings.autoplay;
    return inBlockRenderer.render (links.song, links.patterns.songSnapshots, heldNotes, playsByItself,
                                   links.parameterRevision.load (std::memory_order_acquire), realtime);
}

bool RenderLoop::LiveChordInputs::operator== (const LiveChordInputs& other) const noexcept
{
    return heldNotesRevision == other.heldNotesRevision && chord.chordType == other.chord.chordType
           && chord.voicing == other.chord.voicing && chord.bass == other.chord.bass
           && chord.octave == other.chord.octave && chord.inputEnabled == other.chord.inputEnabled
           && scaleChoice == other.scaleChoice && customScale == other.customScale && rootChoice == other.rootChoice
           && globalTransposeChoice == other.globalTransposeChoice;
}

bool RenderLoop::updateLiveChord (const BlockSettings& settings)
{
    LiveChordInputs inputs;
    inputs.heldNotesRevision = heldNotes.getRevision();
    inputs.chord = { settings.chordType, settings.voicing, settings.bass, settings.octave, settings.inputEnabled };
    inputs.scaleChoice = settings.scaleChoice;
    inputs.customScale = links.song.customScale();
    inputs.rootChoice = settings.rootChoice;
    inputs.globalTransposeChoice = settings.globalTransposeChoice;

    if (inputs == liveChordInputs)
        return false;

    liveChordInputs = inputs;

    const auto scale = scaleFor (inputs.scaleChoice, inputs.customScale);
    liveChord.untransposed = buildLiveChord (heldNotes.getHeld(), inputs.chord,
                                             rootPitchClassForChoice (inputs.rootChoice), scale,
                                             engine.getPreviousChord());
    liveChord.transposed = transposeDroppingOutside (liveChord.untransposed,
                                                     globalTransposeSemitones (inputs.globalTransposeChoice));
    return true;
}

//==============================================================================
bool RenderLoop::playArpeggio (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview* pattern,
                               int channel, int numSamples)
{
    if (arpOffChord.isSounding())
        arpOffChord.end (midi, channel);

    if (! transport.playing)
    {
        if (engine.hasSoundingNotes())
            engine.flush (&midi, channel);

        setPlayheadStep (-1);
        catchUp.cancel();
        wasPlaying = false;
        arpWasOn = true;
        return false;
    }

    if (! wasPlaying)
    {
        engine.flush (&midi, channel);
        freeClock.reset();
        expectingStep = false;
    }

    wasPlaying = true;
    const auto arpJustOn = ! arpWasOn;

    if (pattern == nullptr || ! (transport.samplesPer16th() > 0.0))
    {
        arpWasOn = true;
        return false;
    }

    const auto free = settings.rate == StepTiming::freeRate;

    // The synced player takes up where it left off only from its own last block.
    if (arpJustOn || free)
        expectingStep = false;

    if (free != wasFree)
    {
        engine.flush (&midi, channel);

        if (free)
            freeClock.reset();
    }

    wasFree = free;

    // Tied notes stop with the keys: where the last key let go in the block
    // at synced rates, since nothing starts after it there.
    const auto anyHeld = ! heldNotes.getHeld().isEmpty();
    const auto tiesEnd = heldWasNonEmpty && ! anyHeld && settings.ties;
    heldWasNonEmpty = anyHeld;

    if (free)
    {
        if (tiesEnd)
            engine.flush (&midi, channel);

        playFreeRate (midi, settings, *pattern, channel, numSamples, arpJustOn);
    }
    else
    {
        playSyncedRate (midi, settings, *pattern, channel, numSamples);

        if (tiesEnd)
            engine.flush (&midi, channel, juce::jmax (heldNotes.getEmptiedAt(), 0));
    }

    const auto shown = showSpanAtPlayhead (*pattern);
    arpWasOn = true;
    return shown;
}

void RenderLoop::playFreeRate (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview& pattern,
                               int channel, int numSamples, bool arpJustOn)
{
    // A key pressed after silence restarts the clock once the pattern
    // rendered with it has arrived.
    if (const auto restartSample = catchUp.takeFreeRestart (pattern); restartSample >= 0)
    {
        engine.flush (&midi, channel);
        freeClock.restartAt (restartSample, settings.freeHz, transport.sampleRate);
    }
    else if (arpJustOn)
    {
        freeClock.reset();
    }

    freeClock.follow (pattern);
    engine.playFree (pattern, freeClock, settings.freeHz, numSamples, transport.sampleRate, channel, midi);
    setPlayheadStep (freeClock.playheadStep (pattern));
}

void RenderLoop::playSyncedRate (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview& pattern,
                                 int channel, int numSamples)
{
    const auto samplesPer16th = transport.samplesPer16th();
    const auto loopLength = (double) juce::jmax (pattern.length, 1);
    auto blockStart = transport.step;
    auto moved = expectingStep ? blockStart - expectedNextStep : 0.0;

    // Within a sample of where the last block ended, the block starts there
    // exactly: the host's position in quarter notes carries its own
    // rounding, and a note on the edge must fall in one block only. From
    // samples both ends are exact already.
    if (transport.musical && expectingStep && std::abs (moved) * samplesPer16th < 1.0)
    {
        blockStart = expectedNextStep;
        moved = 0.0;
    }

    auto blockEnd = transport.musical ? blockStart + numSamples / samplesPer16th
                                      : (transport.position + numSamples) / samplesPer16th;

    // A jump by whole loops keeps the notes sounding; any other ends them.
    // What is left is a tempo change inside the last block: the block
    // neither replays what the last one played nor loses what it did not
    // reach. A host's tempo change inside a block moves its musical position
    // while its samples carry on, which is no jump, however far it moved.
    const auto tempoChangedInside = transport.musical && transport.samplesFollowOn;
    const auto jumped = ! tempoChangedInside && std::abs (moved) > juce::jmax (numSamples * 0.25, 64.0) / samplesPer16th;

    const auto jumpedElsewhere = jumped && std::abs (std::remainder (moved, loopLength)) > 0.05;

    if (jumpedElsewhere && engine.hasSoundingNotes())
        engine.flush (&midi, channel);

    ArpEngine::SyncedLimits limits;
    limits.playFrom = ! jumped && moved < 0.0 ? blockStart - moved : blockStart;
    limits.notesUntil = notesUntilSample (numSamples);

    auto catchUpFrom = catchUp.takeSyncedFrom (pattern, blockStart, transport.sampleRate, samplesPer16th);

    if (! jumped && moved > 0.0)
        catchUpFrom = juce::jmin (catchUpFrom, blockStart - moved);

    // A jump lands the host inside a step: the notes of that step that began
    // a moment ago start at once, as for a key pressed late.
    if (jumpedElsewhere)
        catchUpFrom = juce::jmin (catchUpFrom, blockStart - KeyPressCatchUp::windowSteps (transport.sampleRate, samplesPer16th));

    // The host's loop ends inside the block: what comes after its end is
    // played from the loop's start, on the sample the host wraps on.
    if (const auto wrap = loopWrapSample (blockStart, blockEnd, numSamples); wrap >= 0)
    {
        const auto wrapPosition = blockStart + wrap / samplesPer16th;

        if (wrap > 0)
            engine.playSynced (pattern, blockStart, wrapPosition, catchUpFrom, samplesPer16th, settings.swing, numSamples,
                               channel, limits, midi);

        // Only a loop of whole pattern loops finds the notes sounding where
        // they belong after the wrap.
        if (const auto loopSteps = transport.loopEnd - transport.loopStart; std::abs (std::remainder (loopSteps, loopLength)) > 0.05)
            engine.flush (&midi, channel, wrap);

        blockStart = transport.loopStart + (wrapPosition - transport.loopEnd);
        blockEnd = blockStart + (numSamples - wrap) / samplesPer16th;
        catchUpFrom = blockStart;
        limits.playFrom = blockStart;
        limits.firstSample = wrap;
    }

    expectedNextStep = blockEnd;
    expectingStep = true;

    if (transport.musical && ! std::equal_to<>() (transport.perSampleChange, 0.0) && limits.firstSample == 0)
        playRampedSpans (pattern, settings, blockStart, catchUpFrom, limits, numSamples, channel, midi);
    else
        engine.playSynced (pattern, blockStart, blockEnd, catchUpFrom, samplesPer16th, settings.swing, numSamples,
                           channel, limits, midi);

    setPlayheadStep (loopStep (blockStart, pattern.length));
}

void RenderLoop::playRampedSpans (const PatternPreview& pattern, const BlockSettings& settings, double blockStart,
                                  double catchUpFrom, ArpEngine::SyncedLimits limits, int numSamples, int channel,
                                  juce::MidiBuffer& midi)
{
    // Spans short enough for the tempo to stand still in each, so that long
    // blocks land their notes as closely as short ones.
    constexpr int spanSamples = 512;
    const auto change = transport.perSampleChange;
    const auto atStart = 1.0 / transport.samplesPer16th() - change * numSamples * 0.5;

    for (int first = 0; first < numSamples; first += spanSamples)
    {
        const auto last = juce::jmin (numSamples, first + spanSamples);
        const auto from = blockStart + atStart * first + 0.5 * change * first * first;
        const auto to = blockStart + atStart * last + 0.5 * change * last * last;
        limits.firstSample = first;
        limits.playFrom = juce::jmax (limits.playFrom, from);
        engine.playSynced (pattern, from, to, first == 0 ? catchUpFrom : from, (last - first) / (to - from),
                           settings.swing, numSamples, channel, limits, midi);
    }
}

int RenderLoop::loopWrapSample (double blockStart, double blockEnd, int numSamples) const noexcept
{
    if (! transport.looping || ! transport.musical || ! (blockStart < transport.loopEnd && transport.loopEnd < blockEnd))
        return -1;

    // The first sample whose position is at or past the loop's end.
    const auto wrap = std::ceil ((transport.loopEnd - blockStart) * transport.samplesPer16th() - 0.5);
    return wrap < (double) numSamples ? juce::jmax (0, (int) wrap) : -1;
}

bool RenderLoop::showSpanAtPlayhead (const PatternPreview& pattern)
{
    if (playheadStep < 0)
        return false;

    if (const auto* span = pattern.findSpan (playheadStep))
    {
        engine.setDisplayChord (span->pitches.data(), span->noteCount);
        return true;
    }

    return false;
}

bool RenderLoop::playChord (juce::MidiBuffer& midi, const BlockSettings& settings, const PatternPreview* pattern,
                            const LiveChord& live, int channel)
{
    arpWasOn = false;

    // The chord answers a key press at once: nothing is left for the arp to
    // catch up once it comes back on.
    catchUp.cancel();

    if (engine.hasSoundingNotes())
        engine.flush (&midi, channel);

    const auto velocity = settings.fixedVelocity() ? 100 : heldNotes.averageVelocity();
    const auto samplesPer16th = transport.samplesPer16th();

    // With nothing held the spans of a pattern not yet re-rendered would
    // bring back the chord just released (or ended by Panic).
    if (settings.arrangerEnabled && transport.playing && pattern != nullptr && ! pattern->chordSpans.empty() && samplesPer16th > 0.0
        && ! heldNotes.getHeld().isEmpty())
    {
        // The chord follows the markers: every change re-attacks it whole.
        setPlayheadStep (loopStep (transport.step, pattern->length));

        PitchList spanChord;
        const auto* span = pattern->findSpan (playheadStep);

        if (span != nullptr)
        {
            for (int i = 0; i < juce::jlimit (0, ChordSpan::maxNotes, span->noteCount); ++i)
                spanChord.add (span->pitches[(size_t) i]);

            spanChord = transposeDroppingOutside (spanChord, globalTransposeSemitones (settings.globalTransposeChoice));
            engine.setDisplayChord (span->pitches.data(), span->noteCount);
        }

        arpOffChord.attackWhole (midi, spanChord, channel, velocity);
        return span != nullptr;
    }

    // Without the arranger only the notes that changed are re-attacked.
    setPlayheadStep (-1);
    arpOffChord.attackChanges (midi, live.transposed, channel, velocity);
    return false;
}

void RenderLoop::renderAudition (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, const BlockSettings& settings)
{
    AuditionSynth::Settings synthSettings;
    synthSettings.cutoff = settings.synthCutoff;
    synthSettings.character = settings.synthCharacter;
    synthSettings.envAmount = settings.synthEnvAmount;
    synthSettings.ampDecay = settings.synthAmpDecay;
    synthSettings.space = settings.synthSpace;
    synthSettings.enabled = settings.synthEnabled;
    synthSettings.arpOn = settings.arpEnabled;
    synthSettings.bpm = transport.tempo;

    // The synth hears the plug-in's own output, before a muted channel
    // silences it for the host.
    links.synth.render (audio, midi, synthSettings);
}

void RenderLoop::applyMutedChannel (juce::MidiBuffer& midi, const BlockSettings& settings, int outputChannel)
{
    if (settings.midiChannel == 0)
    {
        midi.clear();

        if (! outputMuted)
        {
            const auto channel = lastChannel >= 1 ? lastChannel : outputChannel;
            sentNotes.endAll (midi);
            ShortMidi::silenceChannel (midi, channel, 0);
        }

        outputMuted = true;
    }
    else if (outputMuted)
    {
        arpOffChord.attackAfterMute (midi, outputChannel);
        outputMuted = false;
    }

    arpOffChord.endBlock();
}

//==============================================================================
// Notes start while keys are held, and in the block that released the last
// one, before the sample of that release.
int RenderLoop::notesUntilSample (int numSamples) const noexcept
{
    if (! heldNotes.getHeld().isEmpty())
        return numSamples;

    return juce::jlimit (0, numSamples, heldNotes.getEmptiedAt());
}

void RenderLoop::requestRender() noexcept
{
    links.song.markPreviewDirty();
    links.renderRequested.store (true, std::memory_order_release);
}

void RenderLoop::setPlayheadStep (int step) noexcept
{
    playheadStep = step;
    playheadStepShared.store (step, std::memory_order_relaxed);
}
