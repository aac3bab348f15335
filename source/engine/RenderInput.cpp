#include "engine/RenderInput.h"

#include "model/SongModel.h"
#include "model/ParameterIds.h"

void RenderParameterHandles::resolveFor (const juce::AudioProcessorValueTreeState& tree)
{
    if (resolvedFor == &tree)
        return;

    namespace P = ParamIds;
    // In the order of Handle.
    const char* const ids[count] = { P::arpFreeHz,       P::arpLength,       P::arpGridLength,
                                     P::arpTies,         P::arpArrangerEnabled, P::root,
                                     P::scale,           P::velocityMode,    P::globalTranspose,
                                     P::arpCcLaneNumber, P::arpCcLane2Number };

    for (size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = tree.getParameter (ids[i]);

    resolvedFor = &tree;
}

float RenderParameterHandles::plain (Handle handle) const noexcept
{
    const auto* parameter = parameters[(size_t) handle];
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

void RenderInput::useSingleNote (int pitch)
{
    const auto velocity = defaultVelocity();
    notes.clear();
    notes.add (juce::jlimit (0, 127, pitch));
    velocities.fill (0);
    velocities[0] = velocity;
}

int RenderInput::defaultVelocity() const noexcept
{
    if (fixedVelocity)
        return 100;

    int sum = 0;
    int count = 0;

    for (int i = 0; i < juce::jmin (notes.size(), (int) velocities.size()); ++i)
    {
        if (velocities[(size_t) i] > 0)
        {
            sum += velocities[(size_t) i];
            ++count;
        }
    }

    return count == 0 ? 100 : juce::jlimit (1, 127, sum / count);
}

RenderInput makeRenderInput (const SongModel& song, const HeldNotesSnapshot& held, bool playsByItself,
                             bool forceRoot)
{
    SongRenderSnapshot snapshot;
    captureRenderSnapshot (snapshot, song);

    RenderInput input;
    fillRenderInput (input, song, snapshot, held, playsByItself, forceRoot);
    return input;
}

void fillRenderInput (RenderInput& input, const SongModel& song, const SongRenderSnapshot& snapshot,
                      const HeldNotesSnapshot& held, bool playsByItself, bool forceRoot)
{
    using P = RenderParameterHandles;
    auto& parameters = input.parameters;
    parameters.resolveFor (song.parameters());

    input.songWide.freeHz = parameters.plain (P::freeHz);
    input.songWide.lengthBars = juce::jlimit (1, 16, parameters.whole (P::length) + 1);
    input.songWide.gridLength = juce::jlimit (1, gridColumns, parameters.whole (P::gridLength) + 1);
    input.songWide.tiesEnabled = parameters.on (P::ties);

    auto live = song.captureLiveSettings();
    live.cells = snapshot.liveCells;
    live.ccLanes = snapshot.liveLanes;
    live.ties = snapshot.liveTies;
    input.liveSettings = makePatternSettings (live, input.songWide);
    input.liveLanes = live.ccLanes;

    input.scenes = snapshot.scenes;
    input.currentSceneIndex = juce::jlimit (0, sceneCount - 1, snapshot.currentSceneIndex);
    input.markers = snapshot.markers;

    const auto forced = song.playingSceneOverride();
    input.forcedScene = forced >= 0 && forced < sceneCount ? forced : -1;
    input.arrangerEnabled = parameters.on (P::arrangerEnabled);

    const auto rootChoice = parameters.whole (P::root);
    input.rootPitchClass = rootPitchClassForChoice (rootChoice);
    input.scaleIndex = juce::jlimit (0, ScaleIndex::numChoices - 1, parameters.whole (P::scale));
    input.customScale = song.customScale();

    input.notes = held.notes;
    input.heldNotesRevision = held.revision;

    for (size_t i = 0; i < input.velocities.size(); ++i)
        input.velocities[i] = held.velocities[i];

    input.fixedVelocity = parameters.whole (P::velocityMode) != 0;
    input.globalTranspose = globalTransposeSemitones (parameters.whole (P::globalTranspose));
    input.laneTargets = { juce::jlimit (-2, 127, parameters.whole (P::ccLaneNumber)),
                          juce::jlimit (-2, 127, parameters.whole (P::ccLane2Number)) };

    if ((playsByItself || forceRoot) && input.notes.isEmpty())
    {
        input.notes.add (selfPlayNote (rootChoice));
        input.velocities.fill (0);
        input.velocities[0] = 100;
    }
}
