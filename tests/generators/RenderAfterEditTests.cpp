#include "GeneratorTestSupport.h"

#include "engine/PatternPreview.h"
#include "generators/ArrangementGenerator.h"
#include "generators/GridEdit.h"
#include "generators/Mutate.h"
#include "generators/Randomize.h"

#include <functional>
#include <tuple>

namespace
{
using NoteList = std::vector<std::tuple<double, int, double>>;

// The notes of the pattern the processor plays (Autoplay on, so the root
// plays without keys), rendered as its timer would render it.
NoteList playedNotes (PondwalkerAudioProcessor& processor)
{
    processor.refreshPreview();
    NoteList notes;

    if (const auto* pattern = processor.getEditorContext().patterns.followPitch.getPublished())
        for (const auto& note : pattern->notes)
            notes.emplace_back (note.start, note.pitch, note.length);

    return notes;
}
} // namespace

// Every generator and grid operation must leave the song marked for
// rendering: what plays changes with no other edit.
TEST_F (GeneratorTest, WhatPlaysChangesAfterEveryOperation)
{
    using namespace ParamIds;

    struct Operation
    {
        const char* name;
        std::function<void (SongModel&)> run;
    };

    GridClipboard otherScene;

    const Operation operations[] = {
        { "randomize", [] (SongModel& s) { auto random = seededRandom (1); randomizeCurrentScene (s, random); } },
        { "mutate", [] (SongModel& s) { auto random = seededRandom (2); mutateCurrentScene (s, random); } },
        { "shift", [] (SongModel& s) { GridEdit::shiftGrid (s, 1); } },
        { "reverse", [] (SongModel& s) { GridEdit::reverseGrid (s); } },
        { "clear", [] (SongModel& s) { GridEdit::clearGrid (s); } },
        { "paste", [&otherScene] (SongModel& s) { GridEdit::pasteGrid (s, otherScene); } },
        { "single voice", [] (SongModel& s) { GridEdit::enforceSingleVoice (s); } },
        { "arrangement", [] (SongModel& s) { auto random = seededRandom (3); ArrangementGenerator::randomizeArrangement (s, ArrangementGenerator::Mode::everything, random); } },
        { "arrangement mutate", [] (SongModel& s) { auto random = seededRandom (4); ArrangementGenerator::mutateArrangement (s, ArrangementGenerator::Mode::degreesOnly, random); } },
    };

    set (autoplay, 1.0f);
    set (arpSpice, 1.0f);
    set (arpRandomizeScope, 1.0f); // "Step Grid": Mutate changes cells
    set (arpArrangerEnabled, 1.0f);

    // An uneven grid, so that shifting and mirroring it move notes, with two
    // voices in its first column for the compact grid to drop one of.
    GridCells uneven {};
    uneven[GridRow::chord][0] = 1;
    uneven[GridRow::step][0] = 1;
    uneven[GridRow::root][3] = 1;
    uneven[GridRow::degree][6] = 5;

    otherScene.scene.cells = {};
    otherScene.scene.cells[GridRow::degree][1] = 3;
    otherScene.filled = true;

    for (const auto& operation : operations)
    {
        song.editLive ([&] (LiveLayer& live) {
            live.cells = uneven;
            live.ties = {};
        });

        const auto before = playedNotes (processor);
        operation.run (song);
        EXPECT_NE (playedNotes (processor), before) << operation.name;
    }
}
