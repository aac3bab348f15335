/*
 * Renders arrangements whose markers change the scene, key, transpose or other settings part of
 * the way through the loop, and checks what is heard from then on. A test builds a RenderInput
 * with arrangement(), places markers with setMarker() and reads the notes and chord spans of the
 * resulting PatternPreview. Positions count in sixteenths, 16 to a bar, so the usual four bars end
 * at step 64. A marker starts a stretch that has its own chord span, and its scene action decides
 * which settings that stretch begins with. The last two tests call ArrangerWalk directly instead
 * of rendering.
 */
#include "MarkerActions.h"
#include "RenderTestSupport.h"

#include "engine/ArrangerWalk.h"
#include "engine/StepTiming.h"
#include "engine/PatternRenderer.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <gtest/gtest.h>

using namespace RenderTest;

namespace
{
// A four-bar arrangement over the default grid (a Step in every column).
RenderInput arrangement (const PitchList& notes, const GridCells& cells = defaultCells())
{
    auto input = makeInput (notes, cells);
    input.arrangerEnabled = true;
    input.songWide.lengthBars = 4;
    return input;
}

// Overwrites whatever the slot held, including its whole action list, so a test may call this
// again on the same input to try another marker.
void setMarker (RenderInput& input, int slot, int position, std::vector<MarkerAction> actions)
{
    auto& marker = input.markers[(size_t) slot];
    marker.used = true;
    marker.stepPos = position;
    marker.actions = std::move (actions);
}

PatternPreview render (const RenderInput& input)
{
    PatternPreview pattern;
    renderPreview (pattern, input);
    return pattern;
}

// Relies on the notes being sorted by start. The result points into the pattern, which must
// outlive it, and is null when no note starts at or after the given step.
const PreviewNote* firstNoteFrom (const PatternPreview& pattern, double start)
{
    for (const auto& note : pattern.notes)
        if (note.start >= start)
            return &note;

    return nullptr;
}
} // namespace

TEST (ArrangerWalk, MarkersAtOneStepApplyInSlotOrder)
{
    // "higher" holds the actions of slot 2, which shares step 16 with slot 1. Root values are one
    // above the pitch class, so 3 means D (2) and 5 means E (4).
    struct Case { const char* name; std::vector<MarkerAction> higher; int keyRoot; std::vector<int> span; };

    const Case cases[] = {
        // D major (the lower slot's root stays), one degree up: E G B.
        { "root of the lower slot stays", { sceneAction (2), degreeAction (1) }, 2, { 64, 67, 71 } },
        // E major overrides it: E G# B of the note D (outside E major) moved a degree.
        { "higher slot overrides the root", { sceneAction (2), paramAction (ParamKind::root, 5) }, 4, { 62, 66, 69 } },
    };

    for (const auto& c : cases)
    {
        auto input = arrangement ({ 62 });
        input.scenes[2].rate = 6; // "1/8"
        setMarker (input, 1, 16, { sceneAction (1), paramAction (ParamKind::root, 3), transposeAction (1, 0) });
        setMarker (input, 2, 16, c.higher);

        const auto pattern = render (input);
        // Two spans, not three: the markers at step 16 together open a single stretch after the
        // one that starts at 0.
        ASSERT_EQ (pattern.chordSpans.size(), 2u) << c.name;
        const auto& second = pattern.chordSpans[1];
        EXPECT_EQ (second.fromStep, 16);
        EXPECT_EQ (second.keyRoot, c.keyRoot) << c.name;
        EXPECT_EQ (std::vector<int> (second.pitches.begin(), second.pitches.begin() + second.noteCount), c.span)
            << c.name;

        const auto* note = firstNoteFrom (pattern, 16.0);
        ASSERT_NE (note, nullptr);
        // The note is credited to the higher slot, the last one applied at this step.
        EXPECT_EQ (note->markerSlot, 2);
        EXPECT_EQ (note->pitch, c.span[0]) << c.name; // the transpose of slot 1 is gone, the cursor restarted
        EXPECT_DOUBLE_EQ ((note + 1)->start, 18.0);   // scene 2's rate
    }
}

TEST (ArrangerWalk, ContinuingSceneKeepsColumnAndCursor)
{
    auto cells = defaultCells();

    // Columns 0 to 6 hold degrees 1 to 7 and then the row starts over, so a pitch reveals which
    // column was played.
    for (int c = 0; c < gridColumns; ++c)
        cells[GridRow::degree][(size_t) c] = c % 7 + 1;

    // Each pair is the degree voice followed by the arp voice. When the scene continues, step 20
    // is column 20 - 16 = 4, degree 5 or G (67), and the arp has taken 20 steps through a triad,
    // 20 % 3 = 2, which is also G.
    struct Case { bool continues; std::vector<int> at20; std::vector<int> at21; };

    const Case cases[] = {
        { true, { 67, 67 }, { 69, 60 } },  // column 4 and 5; the arp's 21st and 22nd step
        { false, { 60, 60 }, { 62, 64 } }, // column 0 and 1; the arp from its start
    };

    for (const auto& c : cases)
    {
        auto input = arrangement ({ 60 }, cells);
        setMarker (input, 1, 20, { sceneAction (0, c.continues) });

        const auto pattern = render (input);
        EXPECT_EQ (pitchesAt (pattern, 20.0), c.at20) << "continue " << c.continues;
        EXPECT_EQ (pitchesAt (pattern, 21.0), c.at21) << "continue " << c.continues;
    }
}

TEST (ArrangerWalk, TransposeActionsMoveTheWholeStretch)
{
    struct Case { PitchList notes; MarkerAction transpose; int firstPitch; std::vector<int> span; };

    // The second argument is the unit: 0 for semitones, 1 for octaves. The held 5 makes the chord
    // 5 9 12, an octave down -7 -3 0. The span keeps just the 0, while the arp's first note is
    // raised from -7 to 0.
    const Case cases[] = {
        { { 60 }, transposeAction (-1, 1), 48, { 48, 52, 55 } },
        { { 5 }, transposeAction (-1, 1), 0, { 0 } }, // notes are limited to 0, span pitches dropped
        { { 60 }, transposeAction (3, 0), 63, { 63, 67, 70 } },
        { { 60 }, transposeAction (3, 7), 60, { 60, 64, 67 } }, // unknown unit: nothing
    };

    for (const auto& c : cases)
    {
        auto input = arrangement (c.notes);
        setMarker (input, 0, 0, { sceneAction (0), c.transpose });

        const auto pattern = render (input);
        ASSERT_FALSE (pattern.notes.empty());
        EXPECT_EQ (pattern.notes.front().pitch, c.firstPitch);
        const auto& span = pattern.chordSpans.front();
        EXPECT_EQ (std::vector<int> (span.pitches.begin(), span.pitches.begin() + span.noteCount), c.span);

        for (const auto& note : pattern.notes)
            EXPECT_GE (note.pitch, 0);
    }
}

TEST (ArrangerWalk, DegreeShiftsFollowTheScaleOrTwelveSeventhsWithoutRoot)
{
    struct Case { const char* name; int root; std::vector<MarkerAction> actions; std::vector<int> pitches; };

    // With a root, two degrees up from C lands on E and the chord is built from the scale: E G B.
    // Without one, a degree is worth 12/7 semitones, rounded down: +1 gives 1 and +4 gives 6 (48 /
    // 7 = 6.86), and the major triad moves as a block, so 60 64 67 becomes 61 65 68.
    const Case cases[] = {
        { "degree +2 in C major", 0, { sceneAction (0), degreeAction (2) }, { 64, 67, 71 } },
        { "scene degree +2", 0, { sceneAction (0, false, 2) }, { 64, 67, 71 } },
        { "root off, +1", -1, { sceneAction (0), degreeAction (1) }, { 61, 65, 68 } },
        { "root off, +4", -1, { sceneAction (0), degreeAction (4) }, { 66, 70, 73 } },
    };

    for (const auto& c : cases)
    {
        auto input = arrangement ({ 60 });
        input.rootPitchClass = c.root;
        setMarker (input, 0, 0, c.actions);

        const auto pattern = render (input);
        // The three-note range below needs at least that many notes.
        ASSERT_GE (pattern.notes.size(), 3u);
        EXPECT_EQ (pitchesOf ({ pattern.notes.begin(), pattern.notes.begin() + 3 }), c.pitches) << c.name;
        EXPECT_EQ (pattern.chordSpans.front().keyRoot, c.root);
    }
}

TEST (ArrangerWalk, RateOverrideCannotLeaveTheFreeRate)
{
    struct Case { int liveRate; double secondStart; };

    // The marker asks for rate 6, two steps a note. From rate 3 it takes effect and the second
    // note starts at 2; from the free rate it is ignored and the second note stays at 1.
    for (const auto& c : { Case { StepTiming::freeRate, 1.0 }, Case { 3, 2.0 } })
    {
        auto input = arrangement ({ 60 });
        Scene live;
        live.rate = c.liveRate;
        setLiveScene (input, live);
        setMarker (input, 0, 0, { sceneAction (0), paramAction (ParamKind::rate, 6) });

        const auto pattern = render (input);
        ASSERT_GE (pattern.notes.size(), 2u);
        EXPECT_DOUBLE_EQ (pattern.notes[1].start, c.secondStart) << "live rate " << c.liveRate;
    }
}

TEST (ArrangerWalk, MarkersAtOrBeyondTheLoopEndWaitForALongerLoop)
{
    struct Case { int position; int bars; bool applied; };

    // Four bars cover steps 0 to 63, so a marker at 64 has no effect until a fifth bar exists,
    // while 63 is still inside.
    for (const auto& c : { Case { 64, 4, false }, Case { 63, 4, true }, Case { 64, 5, true } })
    {
        auto input = arrangement ({ 60 });
        input.songWide.lengthBars = c.bars;
        setMarker (input, 1, c.position, { sceneAction (0), transposeAction (1, 1) });

        const auto pattern = render (input);
        EXPECT_EQ (pattern.length, c.bars * 16);

        const auto* note = firstNoteFrom (pattern, (double) c.position);
        // An octave up puts the chord at 72 or above. When the marker lies at the loop end there
        // is no later note, so the null check must come first.
        EXPECT_EQ (note != nullptr && note->pitch >= 72 && note->markerSlot == 1, c.applied) << c.position;
        EXPECT_EQ (pattern.chordSpans.size(), c.applied ? 2u : 1u);
    }
}

TEST (ArrangerWalk, ForcedScenePlaysInEveryStretch)
{
    auto input = arrangement ({ 60 });
    input.scenes[3].rate = 6;
    input.forcedScene = 3;
    // The marker asks for scene 1, which the forced scene replaces, but its other action is still
    // carried out.
    setMarker (input, 1, 32, { sceneAction (1), transposeAction (1, 1) });

    const auto pattern = render (input);

    for (const auto& note : pattern.notes)
    {
        EXPECT_DOUBLE_EQ (std::fmod (note.start, 2.0), 0.0); // scene 3's "1/8" throughout
        EXPECT_EQ (note.pitch >= 72, note.start >= 32.0);   // the marker's transpose still applies
    }

    // 64 steps at two steps a note.
    EXPECT_EQ (pattern.notes.size(), 32u);
}

TEST (ArrangerWalk, RootScaleAndSwingOverridesOutlastTheirMarker)
{
    auto input = arrangement ({ 62 });
    // Root 3 means D, and swing counts in twentieths, so 10 gives 0.5. The chord type is here as
    // the contrast: it ends with its stretch, whereas root, scale and swing carry on into the next
    // marker's.
    setMarker (input, 0, 0, { sceneAction (0),
                              paramAction (ParamKind::chordType, 1),
                              paramAction (ParamKind::root, 3),
                              paramAction (ParamKind::scale, ScaleIndex::minor),
                              paramAction (ParamKind::swing, 10) });
    setMarker (input, 1, 32, { sceneAction (0) });

    const auto pattern = render (input);
    ASSERT_EQ (pattern.chordSpans.size(), 2u);

    const auto& first = pattern.chordSpans[0];
    EXPECT_EQ (first.noteCount, 1); // chord type "Root"
    EXPECT_EQ (first.keyRoot, 2);
    EXPECT_FLOAT_EQ (first.swing, 0.5f);

    const auto& second = pattern.chordSpans[1];
    EXPECT_EQ (second.noteCount, 3); // the scene's own chord type again
    // The third shows which scale is in force: 65 is F, while D major would give 66.
    EXPECT_EQ (second.pitches[1], 65); // D minor: D F A
    EXPECT_EQ (second.keyRoot, 2);
    EXPECT_FLOAT_EQ (second.swing, 0.5f);
}

TEST (ArrangerWalk, SelectedTargetPlaysTheLiveLayer)
{
    auto input = arrangement ({ 60 });
    input.currentSceneIndex = 2;
    // Differs from the live rate on purpose, so playing the stored slot would put the second note
    // at 1 instead of 2.
    input.scenes[2].rate = 3; // the stale slot of the current scene
    Scene live;
    live.rate = 6;
    setLiveScene (input, live);

    // "Selected", the current scene's own index and an index far too high all lead to the live
    // layer.
    for (const auto target : { MarkerAction::selectedScene, 2, 99 })
    {
        setMarker (input, 0, 0, { sceneAction (target) });
        const auto pattern = render (input);
        ASSERT_GE (pattern.notes.size(), 2u);
        EXPECT_DOUBLE_EQ (pattern.notes[1].start, 2.0) << "target " << target;
    }

    input.scenes[0].rate = 9; // "1/4"
    setMarker (input, 0, 0, { sceneAction (-4) }); // a negative target means scene 0
    EXPECT_DOUBLE_EQ (render (input).notes[1].start, 4.0);
}

TEST (ArrangerWalk, ParamOverridesLimitTheirValues)
{
    struct Case { int kind; int value; const char* field; float expected; };

    // The values are choice indices, converted and then limited. Octave is the value minus 2, so 3
    // gives 1, and 7 would be 5 but stops at 2. Gate is (value + 1) / 20, so 9 gives 0.5, with a
    // floor of 0.05. Swing is value / 20. Root is the value minus 1, where -1 means no root and 11
    // is the highest.
    const Case cases[] = {
        { ParamKind::input, 0, "input", 0.0f }, { ParamKind::input, 3, "input", 1.0f },
        { ParamKind::bass, -2, "bass", 0.0f }, { ParamKind::bass, 9, "bass", 5.0f },
        { ParamKind::chordType, 12, "chordType", 9.0f }, { ParamKind::voicing, 8, "voicing", 6.0f },
        { ParamKind::octave, 0, "octave", -2.0f }, { ParamKind::octave, -1, "octave", -2.0f },
        { ParamKind::octave, 3, "octave", 1.0f }, { ParamKind::octave, 7, "octave", 2.0f },
        { ParamKind::mode, 20, "mode", 15.0f }, { ParamKind::rate, 20, "rate", 13.0f },
        { ParamKind::octaves, 0, "octaves", 1.0f }, { ParamKind::octaves, 9, "octaves", 6.0f },
        { ParamKind::gate, -1, "gate", 0.05f }, { ParamKind::gate, 9, "gate", 0.5f }, { ParamKind::gate, 40, "gate", 1.0f },
        { ParamKind::swing, -1, "swing", 0.0f }, { ParamKind::swing, 10, "swing", 0.5f }, { ParamKind::swing, 30, "swing", 1.0f },
        { ParamKind::root, 0, "root", -1.0f }, { ParamKind::root, 1, "root", 0.0f }, { ParamKind::root, 12, "root", 11.0f },
        { ParamKind::root, 15, "root", 11.0f }, { ParamKind::scale, 22, "scale", 15.0f },
        { ParamKind::arpOn, 0, "rate", 3.0f }, { 40, 1, "rate", 3.0f }, // no effect
    };

    for (const auto& c : cases)
    {
        PatternSettings settings;
        // The starting root, scale and swing differ from the results expected for them, so an
        // override that did nothing would be noticed.
        int root = 4;
        int scale = 1;
        float swing = -1.0f;
        ArrangerWalk::applyParamOverride (c.kind, c.value, settings, root, scale, swing);

        const std::string field = c.field;
        const auto actual = field == "input"     ? (settings.inputEnabled ? 1.0f : 0.0f)
                          : field == "bass"      ? (float) settings.bass
                          : field == "chordType" ? (float) settings.chordType
                          : field == "voicing"   ? (float) settings.voicing
                          : field == "octave"    ? (float) settings.octave
                          : field == "mode"      ? (float) settings.mode
                          : field == "rate"      ? (float) settings.rate
                          : field == "octaves"   ? (float) settings.octaves
                          : field == "gate"      ? settings.gate
                          : field == "swing"     ? swing
                          : field == "root"      ? (float) root
                                                 : (float) scale;
        // Gate and swing are float fractions such as 0.05, so they are compared with a small
        // tolerance.
        EXPECT_NEAR (actual, c.expected, 1e-6) << "kind " << c.kind << " value " << c.value;
    }
}

TEST (ArrangerWalk, PlayingSceneForTheEditor)
{
    // Has to come before the processor, so that JUCE is set up first and shut down last.
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    auto& song = processor.getEditorContext().song;

    song.setMarkers (defaultMarkers());
    song.editMarkers ([&] (Markers& markers) {
        markers[0].actions[0].sceneTarget = 5;
        markers[1].used = true;
        markers[1].stepPos = 32;
        markers[1].actions[0].sceneTarget = MarkerAction::selectedScene;
    });
    song.switchScene (2);
    // -1 means no override, which leaves the choice to the markers.
    song.setPlayingSceneOverride (-1);
    song.setPlainValue (ParamIds::arpArrangerEnabled, 1.0f);

    // Step 10 lies in marker 0's stretch, whose scene action was pointed at 5 above.
    EXPECT_EQ (ArrangerWalk::playingScene (song, 10), 5);
    EXPECT_EQ (ArrangerWalk::playingScene (song, 40), 2); // "Selected" counts as no target
    EXPECT_EQ (ArrangerWalk::playingScene (song, -1), 2); // stopped

    // An override wins over the marker's scene.
    song.setPlayingSceneOverride (7);
    EXPECT_EQ (ArrangerWalk::playingScene (song, 10), 7);

    song.setPlayingSceneOverride (-1);
    // With the arranger off the markers are ignored, and the current scene counts even at a step
    // where marker 0 would give 5.
    song.setPlainValue (ParamIds::arpArrangerEnabled, 0.0f);
    EXPECT_EQ (ArrangerWalk::playingScene (song, 10), 2);
}
