/*
 * Fills the walk state from the live layer or a stored scene, and builds the state a render begins
 * with.
 */
#include "engine/WalkState.h"

void loadScene (WalkState& state, const RenderInput& input, int sceneIndex)
{
    // Limited before the comparison, so an index of -3 becomes 0 and still takes the live layer
    // when scene 0 is current.
    const auto index = juce::jlimit (0, (int) input.scenes.size() - 1, sceneIndex);

    if (index == input.currentSceneIndex)
    {
        state.settings = input.liveSettings;
        state.lanes = input.liveLanes;
        return;
    }

    const auto& scene = input.scenes[(size_t) index];
    state.settings = makePatternSettings (scene, input.songWide);
    state.lanes = scene.ccLanes;
}

WalkState initialWalkState (const RenderInput& input)
{
    WalkState state;
    loadScene (state, input, input.forcedScene >= 0 ? input.forcedScene : input.currentSceneIndex);
    state.rootPitchClass = input.rootPitchClass;
    state.scaleIndex = input.scaleIndex;
    resetCursor (state.cursor);
    return state;
}
