#include "engine/RenderInput.h"

#include "model/SongModel.h"
#include "model/ParameterIds.h"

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
    using namespace ParamIds;

    input.songWide.freeHz = song.plainValue (arpFreeHz);
    input.songWide.lengthBars = juce::jlimit (1, 16, song.intValue (arpLength) + 1);
    input.songWide.gridLength = juce::jlimit (1, gridColumns, song.intValue (arpGridLength) + 1);
    input.songWide.tiesEnabled = song.boolValue (arpTies);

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
    input.arrangerEnabled = song.boolValue (arpArrangerEnabled);

    const auto rootChoice = song.intValue (root);
    input.rootPitchClass = rootPitchClassForChoice (rootChoice);
    input.scaleIndex = juce::jlimit (0, ScaleIndex::numChoices - 1, song.intValue (scale));
    input.customScale = song.customScale();

    input.notes = held.notes;
    input.heldNotesRevision = held.revision;

    for (size_t i = 0; i < input.velocities.size(); ++i)
        input.velocities[i] = held.velocities[i];

    input.fixedVelocity = song.intValue (velocityMode) != 0;
    input.globalTranspose = globalTransposeSemitones (song.intValue (globalTranspose));
    input.laneTargets = { juce::jlimit (-2, 127, song.intValue (arpCcLaneNumber)),
                          juce::jlimit (-2, 127, song.intValue (arpCcLane2Number)) };

    if ((playsByItself || forceRoot) && input.notes.isEmpty())
    {
        input.notes.add (selfPlayNote (rootChoice));
        input.velocities.fill (0);
        input.velocities[0] = 100;
    }
}
