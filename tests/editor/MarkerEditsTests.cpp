/*
 * Checks the arranger's marker edits: where a new marker lands, how slots are taken and freed, the
 * order markers are listed in, and which value a parameter action starts from. The first three
 * tests work on a bare Markers array; the last two value checks read a live song, so that test
 * builds a whole processor. Positions are steps, 16 to a bar. Slot 0 is Marker 1, which is in use
 * from the start, so added markers begin at slot 1.
 */
#include "editor/arranger/MarkerEdits.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
MarkerAction makeAction (int kind, int target = 0)
{
    MarkerAction action;
    action.action = kind;
    action.sceneTarget = target;
    return action;
}

Markers markersAt (std::initializer_list<int> positions)
{
    // Positions fill slots 1, 2, 3 in the order given, not in time order, so a test can store
    // markers out of order. Ten positions are the most that fit beside Marker 1.
    auto markers = defaultMarkers();
    int slot = 1;
    for (auto p : positions)
    {
        markers[(size_t) slot].used = true;
        markers[(size_t) slot++].stepPos = p;
    }
    return markers;
}
} // namespace

TEST (MarkerEdits, AddMarkerGoesToTheNextFreeBarLine)
{
    struct Case
    {
        std::vector<int> positions;
        int bars;
        int expected;
    };
    // With 4 bars there are 64 steps. A last marker at 40 lies in bar 3 (32 to 47), so the next
    // bar line is 48. After 48 the next line would be 64, past the end, so the first free step
    // behind 48 is taken: 49, or 51 when 49 and 50 are used.
    const Case cases[] = {
        { {}, 4, 16 },
        { { 32 }, 4, 48 }, // markers at bars 1 and 3 of 4
        { { 40 }, 4, 48 }, // the bar after the last marker's bar
        { { 48 }, 4, 49 }, // already a marker on the last bar line
        { { 48, 49, 50 }, 4, 51 },
        { {}, 1, 1 }, // one bar: past Marker 1
        { { 200, 48 }, 4, 49 }, // a stored marker past the end still counts, kept inside the last bar
    };

    for (const auto& c : cases)
    {
        Markers markers = defaultMarkers();
        int slot = 1;
        for (auto p : c.positions)
        {
            markers[(size_t) slot].used = true;
            markers[(size_t) slot++].stepPos = p;
        }

        EXPECT_EQ (MarkerEdits::nextMarkerPosition (markers, c.bars * 16), c.expected) << c.expected;
    }
}

TEST (MarkerEdits, AddAndFreeSlots)
{
    auto markers = markersAt ({ 16, 32 });
    // Slot 3 is unused but still holds old actions; taking it must leave one default action, not
    // these two.
    markers[3].actions = { makeAction (ActionKind::scene, 5), makeAction (ActionKind::degree) };

    // The result is the slot taken. Step 300 is limited to 63, the last of 64 steps, as -4 below
    // is raised to 0.
    EXPECT_EQ (MarkerEdits::addMarkerAt (markers, 300, 64), 3);
    EXPECT_EQ (markers[3].stepPos, 63);
    ASSERT_EQ (markers[3].actions.size(), 1u);
    EXPECT_EQ (markers[3].actions[0], MarkerAction {});

    EXPECT_EQ (MarkerEdits::addMarkerAt (markers, -4, 64), 4);
    EXPECT_EQ (markers[4].stepPos, 0);

    MarkerEdits::freeSlot (markers[1]);
    EXPECT_FALSE (markers[1].used);
    EXPECT_EQ (markers[1].stepPos, 0);
    EXPECT_EQ (markers[1].actions.size(), 1u);

    // Marker 1 and these ten occupy every slot, so there is none to return.
    auto full = markersAt ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    EXPECT_EQ (MarkerEdits::addMarkerAt (full, 12, 64), -1);
}

TEST (MarkerEdits, ListsMarkersInsideTheArrangementInTimeOrder)
{
    auto markers = markersAt ({ 40, 16, 80, 16 });
    // Slot 3 at step 80 is outside the 64 steps and left out; slots 2 and 4 share step 16 and keep
    // slot order.
    EXPECT_EQ (MarkerEdits::listedSlots (markers, 64), juce::Array<int> ({ 0, 2, 4, 1 }));
    EXPECT_EQ (MarkerEdits::transposeRange (0), juce::Range<int> (-24, 24));
    EXPECT_EQ (MarkerEdits::transposeRange (1), juce::Range<int> (-3, 3));
    EXPECT_EQ (MarkerEdits::transposeRange (7), juce::Range<int> (0, 0));
}

TEST (MarkerEdits, CurrentValueOfAKindInTheMarkersScene)
{
    // Must be declared before the processor, so that JUCE is still running when the processor is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    auto& song = processor.getEditorContext().song;

    song.setPlainValue (ParamIds::arpChordType, 6.0f);
    song.setPlainValue (ParamIds::arpGate, 0.5f);
    song.setPlainValue (ParamIds::arpSwing, 0.33f);
    song.setPlainValue (ParamIds::arpOctave, -1.0f);
    song.editScene (4, [&] (Scene& scene) { scene.chordType = 2; });
    song.editScene (4, [] (Scene& scene) { scene.gate = 0.125f; }); // halfway between 0.10 and 0.15: the lower index
    song.editScene (5, [&] (Scene& scene) { scene.gate = 0.97f; });
    song.editScene (4, [&] (Scene& scene) { scene.octaves = 3; });

    struct Case
    {
        int target;
        int kind;
        int expected;
    };
    // Expected values are list indexes, not plain values. Gate runs in 5% steps from 5%, so 0.5 is
    // index 9 and 0.97 goes to 95%, index 18. Swing starts at 0%, so 0.33 goes to 35%, index 7.
    // Octave starts at -2, so -1 is index 1.
    const Case cases[] = {
        { 0, ParamKind::chordType, 6 }, // the current scene: the live layer
        { 16, ParamKind::chordType, 6 }, // "Selected" is the current scene
        { 16, ParamKind::gate, 9 },
        { 0, ParamKind::octave, 1 },
        { 4, ParamKind::chordType, 2 },
        { 4, ParamKind::gate, 1 },
        { 5, ParamKind::gate, 18 },
        { 4, ParamKind::octaves, 2 },
        { 4, ParamKind::swing, 7 }, // swing is song-wide
        { 4, ParamKind::scale, song.intValue (ParamIds::scale) },
        { 17, ParamKind::gate, 9 }, // no such scene: the kind's default
    };

    for (const auto& c : cases)
        EXPECT_EQ (MarkerEdits::currentParamValue (song, c.target, c.kind), c.expected)
            << "target " << c.target << " kind " << c.kind;

    song.setPlainValue (ParamIds::root, 1.0f);
    song.setPlainValue (ParamIds::scale, (float) ScaleIndex::pentatonicMajor);
    EXPECT_EQ (MarkerEdits::degreeCount (song), 5);
    // The scale is still pentatonic major here, yet root 0 gives seven degrees: the scale counts
    // only with a root set.
    song.setPlainValue (ParamIds::root, 0.0f);
    EXPECT_EQ (MarkerEdits::degreeCount (song), 7);
}
