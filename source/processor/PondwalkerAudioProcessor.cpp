#include "processor/PondwalkerAudioProcessor.h"

#include "editor/PondwalkerAudioProcessorEditor.h"
#include "model/PluginState.h"
#include "model/ParameterIds.h"
#include "processor/ParameterLayout.h"

PondwalkerAudioProcessor::PondwalkerAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, stateRootTag, createParameterLayout())
{
    // Hosts may construct on a thread of their own: nothing on the message
    // thread reads the song before the poller starts, at the very end.
    if (isStandaloneWrapper())
        openSettingsFile();

    // A new instance starts from the factory preset "Default"; the
    // parameters declare its values as their defaults, so hosts start there.
    presets.loadById (PresetLibrary::defaultPresetId);

    // What blocks and saves read until the message thread has had a turn.
    refreshPreview();

    renderPoller.start();
}

PondwalkerAudioProcessor::~PondwalkerAudioProcessor()
{
    // A host may destroy on a thread of its own: a pass already under way
    // on the message thread is waited for (no pass calls into the host, so
    // that wait ends whatever locks the host holds), then the poller stops,
    // once no pass can be touching its timer.
    callbackGate.close();
    renderPoller.stop();
    saveSettledTempo();
}

bool PondwalkerAudioProcessor::isStandaloneWrapper()
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
}

void PondwalkerAudioProcessor::openSettingsFile()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Pondwalker";
    options.filenameSuffix = "settings";
    options.folderName = "Brindlewick";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    settingsFile = std::make_unique<juce::PropertiesFile> (options);

    const auto themeIndex = juce::jlimit (0, (int) std::size (ParamChoices::themes) - 1, settingsFile->getIntValue ("themeIndex", 1));
    song.setPlainValue (ParamIds::theme, (float) themeIndex);
    internalBpm = juce::jlimit (StandaloneTransport::minTempo, StandaloneTransport::maxTempo, settingsFile->getDoubleValue ("internalBpm", 120.0));
    song.setPlainValue (ParamIds::synthEnabled, 1.0f);
}

bool PondwalkerAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output.size() < 1)
        return false;

    return layouts.getMainInputChannelSet().isDisabled() || layouts.getMainInputChannelSet() == output;
}

void PondwalkerAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    renderLoop.prepare (sampleRate, maximumBlockSize);
    song.markPreviewDirty();

    // Rendered at once where the song may be read. From a host's own thread
    // the message thread renders within a few milliseconds, and until then
    // the blocks render from the song it last published.
    if (mayTouchSong())
        refreshPreview();
    else
        renderRequested.store (true, std::memory_order_release);
}

void PondwalkerAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    parameterMoves.pollIfAnythingMoved();

    // A wrapper hands a processor with a bypass of its own every block.
    if (bypass != nullptr && bypass->getValue() >= 0.5f)
    {
        processBlockBypassed (buffer, midi);
        return;
    }

    BlockContext context;
    context.playHead = getPlayHead();
    context.sampleRate = getSampleRate();
    context.standalone = runsStandalone;
    context.nonRealtime = isNonRealtime();
    renderLoop.process (buffer, midi, context);
}

void PondwalkerAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    renderLoop.processBypassed (midi);
}

juce::AudioProcessorEditor* PondwalkerAudioProcessor::createEditor()
{
    return new PondwalkerAudioProcessorEditor (*this);
}

// The standalone app keeps no project, so it writes and reads no state.
// Neither call waits for the message thread: a host that holds a lock of
// its own while it saves may be what the message thread is waiting for.
void PondwalkerAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (runsStandalone)
        return;

    if (mayTouchSong())
    {
        adoptHandedOverLoad();
        publishForSaving();
    }

    if (const auto saved = stateHandOver.latest())
        PluginState::write (*saved, song, destData);
}

void PondwalkerAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (runsStandalone || data == nullptr || sizeInBytes <= 0)
        return;

    loadState (data, sizeInBytes);

    // The song itself follows at once where it may be touched, retiring any
    // older load handed over; elsewhere at the message thread's next pass.
    if (mayTouchSong())
        adoptHandedOverLoad();
    else
        renderRequested.store (true, std::memory_order_release);
}

bool PondwalkerAudioProcessor::mayTouchSong()
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->currentThreadHasLockedMessageManager();
}

// Any thread. The document is read here into a song of its own, the
// parameters take its values here (this thread is the one the host expects
// to hear from), and what plays and what a save writes are published before
// the call returns: the next block plays the loaded patch, and the message
// thread only has to adopt the song for the window.
void PondwalkerAudioProcessor::loadState (const void* data, int sizeInBytes)
{
    const std::lock_guard<std::mutex> lock (loadMutex);

    const auto base = stateHandOver.latest();
    const std::shared_ptr<const PluginState::LoadedState> loaded =
        PluginState::parse (data, sizeInBytes, parameters, base != nullptr ? base->song.scenes : SceneSlots {});

    // A document that is not whole is refused before anything changes.
    if (loaded == nullptr)
        return;

    const auto number = stateHandOver.beginLoad();
    patterns.beginLoad (number);

    song.beginSettingsSwap();
    PluginState::applyParameters (*loaded, song);

    auto copy = std::make_shared<PluginState::SavedSong>();
    PluginState::captureLoadedSnapshot (copy->song, *loaded, song);
    copy->parameterTree = std::make_unique<juce::XmlElement> (*loaded->parameterTree);
    copy->values = PluginState::currentValues (song);
    copy->settingsSwaps = song.settingsSwaps() + 1;
    stateHandOver.handOver (number, loaded, copy);
    song.endSettingsSwap();

    parameterRevision.fetch_add (1, std::memory_order_release);
    patterns.publishLoadedSong (song, copy->song, renderLoop.copyHeldNotes(), playsByItself());
}

// Message thread. The parameters already hold the load's values, so this
// moves none of them and tells the host nothing.
void PondwalkerAudioProcessor::adoptHandedOverLoad()
{
    const auto pending = stateHandOver.pendingAfter (adoptedLoad);

    if (! pending)
        return;

    PluginState::adopt (*pending->loaded, song);
    adoptedLoad = pending->number;
    patterns.finishAdopting (adoptedLoad);
    stateHandOver.finishLoad (adoptedLoad);
    history.requestClear();
    publishForSaving();
}

void PondwalkerAudioProcessor::publishForSaving()
{
    savedSongRevision = patterns.publishedSongRevision();
    stateHandOver.publish (PluginState::copyForSaving (song), adoptedLoad);
}

// A dragged tempo control calls this many times a second: the file is
// written once the value has rested for a moment (or when the app closes).
void PondwalkerAudioProcessor::setInternalBpm (double bpm)
{
    internalBpm = bpm;

    if (settingsFile != nullptr)
        tempoSaveDueAt = juce::jmax ((juce::uint32) 1, juce::Time::getMillisecondCounter() + tempoSettleMs);
}

void PondwalkerAudioProcessor::saveSettledTempo()
{
    if (tempoSaveDueAt == 0 || settingsFile == nullptr)
        return;

    tempoSaveDueAt = 0;
    settingsFile->setValue ("internalBpm", internalBpm.load());
    settingsFile->saveIfNeeded();
}

void PondwalkerAudioProcessor::setStandalonePlaying (bool shouldPlay)
{
    if (shouldPlay == standalonePlaying.load())
        return;

    // The root plays at once, before the first block hears Play.
    if (shouldPlay && ! patterns.renderFollowPitch (song, renderLoop.copyHeldNotes(), true, true))
        song.markPreviewDirty();

    standalonePlaying = shouldPlay;

    if (! shouldPlay)
        song.markPreviewDirty();
}

void PondwalkerAudioProcessor::followParameterMove (const char* id, float value, ParameterChangePoll::Move move)
{
    using namespace ParamIds;
    using Move = ParameterChangePoll::Move;

    if (id == theme)
    {
        if (move != Move::settled && settingsFile != nullptr && juce::MessageManager::existsAndIsCurrentThread())
        {
            settingsFile->setValue ("themeIndex", (int) value);
            settingsFile->saveIfNeeded();
        }

        return;
    }

    // Blocks render from the raw values, so they hear a move on the message
    // thread once those hold it; the rest followed it as it happened.
    if (move == Move::settled)
    {
        parameterRevision.fetch_add (1, std::memory_order_release);
        return;
    }

    if (id == arpSceneIndex)
        song.setPlayingSceneOverride ((int) value - 1);

    if (id == arpArrangerEnabled && value > 0.5f)
        song.setPlayingSceneOverride (-1);

    if (id == arpRate)
    {
        if (const auto i = (int) value; i != freeRateIndex)
            song.rememberSyncedRate (i);
    }
    else if (id == scale)
    {
        if (const auto i = (int) value; i != ScaleIndex::custom)
            lastBuiltInScale = juce::jlimit (0, ScaleIndex::numBuiltIn - 1, i);
        else
            song.defineCustomScaleIfUnset (scaleMask (lastBuiltInScale.load()));
    }
    else if (id == arpCcLaneNumber || id == arpCcLane2Number)
    {
        auditionSynth.resetModulation();
    }

    if (move == Move::elsewhere)
        parameterRevision.fetch_add (1, std::memory_order_release);

    song.markPreviewDirty();

    if (juce::MessageManager::existsAndIsCurrentThread())
        renderPoller.wake();
}

RenderRequestPoller::Found PondwalkerAudioProcessor::servePolledWork()
{
    using Found = RenderRequestPoller::Found;

    const auto requested = renderRequested.exchange (false, std::memory_order_acq_rel);
    const auto dirty = song.isPreviewDirty();
    refreshPreview();

    if (tempoSaveDueAt != 0 && (juce::int32) (juce::Time::getMillisecondCounter() - tempoSaveDueAt) >= 0)
        saveSettledTempo();

    if (requested || dirty || tempoSaveDueAt != 0)
        return Found::work;

    // An open window's timer renders at its own frame rate while playing.
    const auto windowServes = getActiveEditor() != nullptr;
    return renderLoop.isPlaying() && ! windowServes ? Found::nothingWhilePlaying : Found::nothing;
}

void PondwalkerAudioProcessor::refreshPreview()
{
    parameterMoves.poll();
    adoptHandedOverLoad();
    patterns.refresh (song, renderLoop.getHeldNotes(), playsByItself());

    // Every song the renders take in is one a save may have to write.
    if (patterns.publishedSongRevision() != savedSongRevision)
        publishForSaving();
}

bool PondwalkerAudioProcessor::playsByItself() const
{
    return runsStandalone ? standalonePlaying.load() : song.boolValue (ParamIds::autoplay);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PondwalkerAudioProcessor();
}
