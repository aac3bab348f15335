/*
 * Plays a song's markers into one render pass, cutting the loop at their positions.
 * walkArrangement alternates two steps: the renderer draws the stretch up to a marker with the
 * current WalkState, then applyMarker changes that state for what follows. Param actions go
 * through applyParamOverride and last until something overwrites them, while the transposes and
 * first column start afresh at each marker. playingScene stands apart: it reads the song model
 * directly to tell which scene is in effect.
 */
#include "engine/ArrangerWalk.h"

#include "engine/StepTiming.h"
#include "model/Arrangement.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"

#include <algorithm>

namespace ArrangerWalk
{
// Values are choice indices, limited to their range before use. Some are shifted to real units:
// octave choice 0..4 becomes -2..2, and octaves choice 0..5 becomes 1..6.
void applyParamOverride (int kind, int value, PatternSettings& settings, int& rootPitchClass, int& scaleIndex,
                         float& swingOverride) noexcept
{
    switch (kind)
    {
        case ParamKind::input:     settings.inputEnabled = value != 0; break;
        case ParamKind::bass:      settings.bass = juce::jlimit (0, BassOption::numChoices - 1, value); break;
        case ParamKind::chordType: settings.chordType = juce::jlimit (0, ChordType::numChoices - 1, value); break;
        case ParamKind::voicing:   settings.voicing = juce::jlimit (0, Voicing::numChoices - 1, value); break;
        case ParamKind::octave:    settings.octave = juce::jlimit (0, 4, value) - 2; break;
        case ParamKind::mode:      settings.mode = juce::jlimit (0, ArpMode::numChoices - 1, value); break;
        case ParamKind::octaves:   settings.octaves = juce::jlimit (0, 5, value) + 1; break;
        case ParamKind::gate:      settings.gate = gateForIndex (value); break;
        case ParamKind::swing:     swingOverride = swingForIndex (value); break;
        case ParamKind::scale:     scaleIndex = juce::jlimit (0, ScaleIndex::numChoices - 1, value); break;

        case ParamKind::rate:
            // The free rate is song-wide; a marker cannot leave it.
            if (settings.rate != StepTiming::freeRate)
                settings.rate = juce::jlimit (0, StepTiming::numSyncedRates - 1, value);
            break;

        case ParamKind::root:
            // Choice 0 or below means no root and gives -1; 1..12 become pitch classes 0..11, so
            // 13 also ends as 11.
            rootPitchClass = value < 1 ? -1 : juce::jmin (value, 12) - 1;
            break;

        default:
            // "Arp On" is stored and shown but does not change playback.
            break;
    }
}

void applyMarker (const Marker& marker, int slot, int position, const RenderInput& input, WalkState& state)
{
    state.degreeShift = 0;
    state.transpose = 0;
    state.firstColumn = 0;

    bool continues = false;
    bool sceneSeen = false;

    // Actions run in list order, so a Param after a Scene changes the settings that loadScene has
    // left, and repeated transposes add up.
    for (const auto& action : marker.actions)
    {
        switch (action.action)
        {
            case ActionKind::scene:
            {
                auto target = action.sceneTarget;

                if (target >= MarkerAction::selectedScene)
                    target = input.currentSceneIndex;
                else if (target < 0)
                    target = 0;

                // A forced scene beats whatever the marker names, but the marker's continue flag
                // and transpose still count.
                if (input.forcedScene >= 0)
                    target = input.forcedScene;

                loadScene (state, input, target);

                if (action.sceneContinue)
                {
                    // Continuing keeps the column the loop has reached: a marker at step 35 starts
                    // at column 35 % 16 = 3.
                    state.firstColumn = position % 16;
                    continues = true;
                }

                sceneSeen = true;
                // A Scene action's amount moves scale degrees, not semitones.
                state.degreeShift += action.transposeAmount;
                break;
            }

            case ActionKind::param:
                applyParamOverride (action.paramKind, action.paramValue, state.settings, state.rootPitchClass,
                                    state.scaleIndex, state.swingOverride);
                break;

            case ActionKind::transpose:
                if (action.transposeUnit == 0)
                    state.transpose += action.transposeAmount;
                else if (action.transposeUnit == 1)
                    state.transpose += action.transposeAmount * 12;
                break;

            case ActionKind::degree:
                state.degreeShift += action.transposeAmount;
                break;

            default:
                break;
        }
    }

    // A marker without a Scene action also restarts the arp.
    if (! sceneSeen || ! continues)
        resetCursor (state.cursor);

    state.markerSlot = slot;
}

void walkArrangement (const RenderInput& input, int loopLength, StretchRenderer& renderer, WalkState& state)
{
    std::array<int, markerSlotCount> order {};
    size_t count = 0;

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        const auto& marker = input.markers[(size_t) slot];

        // Markers at or past the loop end are left out, so the limit below can only lift a
        // negative position to 0.
        if (marker.used && marker.stepPos < loopLength)
            order[count++] = slot;
    }

    // Insertion sort: stable, and unlike std::stable_sort it needs no
    // temporary buffer, so a render on the audio thread does not allocate.
    for (size_t i = 1; i < count; ++i)
        for (auto j = i; j > 0 && input.markers[(size_t) order[j]].stepPos < input.markers[(size_t) order[j - 1]].stepPos; --j)
            std::swap (order[j], order[j - 1]);

    auto previous = 0;

    for (size_t i = 0; i < count; ++i)
    {
        const auto slot = order[i];
        const auto& marker = input.markers[(size_t) slot];
        const auto position = juce::jlimit (0, loopLength, marker.stepPos);

        // Render before applying, or the marker would colour the stretch before it. With markers
        // at 0 and 16 in a loop of 32, the calls cover 0..0, 0..16 and, after the loop, 16..32.
        renderer.render (previous, position, state);
        applyMarker (marker, slot, position, input, state);
        previous = position;
    }

    renderer.render (previous, loopLength, state);
}

int playingScene (const SongModel& song, int playheadStep)
{
    const auto forced = song.playingSceneOverride();

    if (forced >= 0 && forced < sceneCount)
        return forced;

    const auto* arranger = song.parameters().getRawParameterValue (ParamIds::arpArrangerEnabled);

    // A missing parameter counts as arranger on. A target outside the scene range falls through to
    // the current scene.
    if (arranger == nullptr || arranger->load() > 0.5f)
    {
        const auto target = Arrangement::sceneTargetAt (song.markers(), playheadStep);

        if (target >= 0 && target < sceneCount)
            return target;
    }

    return song.currentSceneIndex();
}
} // namespace ArrangerWalk
