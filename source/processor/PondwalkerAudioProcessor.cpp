#include "processor/PondwalkerAudioProcessor.h"

#include "editor/PondwalkerAudioProcessorEditor.h"
#include "model/PluginState.h"
#include "model/ParameterIds.h"
#include "processor/ParameterLayout.h"

PondwalkerAudioProcessor::PondwalkerAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout())
{
    // The timer starts here and the preset load below writes what it reads.
    const MessageThreadLock lock;

    if (isStandaloneWrapper())
        openSettingsFile();

    for (auto* id : listenedParameters)
        parameters.addParameterListener (id, this);

    startTimerHz (30);

    // A new instance starts from the factory preset "Default"; the
    // parameters declare its values as their defaults, so hosts start there.
    presets.loadById (PresetLibrary::defaultPresetId);
}

PondwalkerAudioProcessor::~PondwalkerAudioProcessor()
{
    teardownLock.emplace();
    stopTimer();
    saveSettledTempo();

    for (auto* id : listenedParameters)
        parameters.removeParameterListener (id, this);

    if (settingsFile != nullptr)
        parameters.removeParameterListener (ParamIds::theme, this);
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

    const auto themeIndex = juce::jlimit (0, 2, settingsFile->getIntValue ("themeIndex", 1));
    song.setPlainValue (ParamIds::theme, (float) themeIndex);
    parameters.addParameterListener (ParamIds::theme, this);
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

    // Rendered at once. When another thread is rendering, the song stays
    // marked dirty until that render has taken it in: wait for it, briefly.
    song.markPreviewDirty();

    for (int waited = 0; waited < 2000; ++waited)
    {
        if (patterns.refresh (song, renderLoop.getHeldNotes(), playsByItself()) || ! song.isPreviewDirty())
            break;

        juce::Thread::sleep (1);
    }
}

void PondwalkerAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    BlockContext context;
    context.playHead = getPlayHead();
    context.sampleRate = getSampleRate();
    context.standalone = runsStandalone;
    context.nonRealtime = isNonRealtime();
    renderLoop.process (buffer, midi, context);
}

juce::AudioProcessorEditor* PondwalkerAudioProcessor::createEditor()
{
    return new PondwalkerAudioProcessorEditor (*this);
}

// The standalone app keeps no project, so it writes and reads no state.
void PondwalkerAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Saving refreshes the scene slots that a render reads.
    const MessageThreadLock lock;

    if (! runsStandalone)
        PluginState::write (song, destData);
}

void PondwalkerAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const MessageThreadLock lock;

    if (! runsStandalone && PluginState::read (song, data, sizeInBytes))
        history.requestClear();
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

void PondwalkerAudioProcessor::parameterChanged (const juce::String& id, float value)
{
    using namespace ParamIds;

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
        {
            lastBuiltInScale = juce::jlimit (0, ScaleIndex::numBuiltIn - 1, i);
        }
        else
        {
            song.defineCustomScaleIfUnset (scaleMask (lastBuiltInScale.load()));
        }
    }
    else if (id == theme)
    {
        if (settingsFile != nullptr)
        {
            settingsFile->setValue ("themeIndex", (int) value);
            settingsFile->saveIfNeeded();
        }

        return;
    }
    else if (id == arpCcLaneNumber || id == arpCcLane2Number)
    {
        auditionSynth.resetModulation();
    }

    parameterRevision.fetch_add (1, std::memory_order_release);
    song.markPreviewDirty();
}

void PondwalkerAudioProcessor::timerCallback()
{
    refreshPreview();

    if (tempoSaveDueAt != 0 && (juce::int32) (juce::Time::getMillisecondCounter() - tempoSaveDueAt) >= 0)
        saveSettledTempo();
}

void PondwalkerAudioProcessor::refreshPreview()
{
    patterns.refresh (song, renderLoop.getHeldNotes(), playsByItself());
}

bool PondwalkerAudioProcessor::playsByItself() const
{
    return runsStandalone ? standalonePlaying.load() : song.boolValue (ParamIds::autoplay);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PondwalkerAudioProcessor();
}
