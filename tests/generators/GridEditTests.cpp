#include "GeneratorTestSupport.h"

#include "generators/GridEdit.h"

using namespace GridEdit;

namespace
{
using Row = std::array<int, gridColumns>;

Row row (std::initializer_list<int> values)
{
    Row r {};
    size_t i = 0;

    for (auto v : values)
        r[i++] = v;

    return r;
}

// A compact grid with a tied Step note, a Root note, a Chord, a Degree and
// two non-empty lanes.
void makeRichGrid (SongModel& song)
{
    song.editLive ([&] (LiveLayer& live) {
        live.cells = {};
        live.ties = {};
        live.cells[GridRow::step][1] = 1;
        live.ties[GridRow::step][2] = live.ties[GridRow::step][3] = 1;
        live.cells[GridRow::root][5] = 1;
        live.cells[GridRow::chord][9] = 1;
        live.ties[GridRow::chord][10] = 1;
        live.cells[GridRow::degree][12] = 10;
    });

    for (size_t i = 0; i < (size_t) gridColumns; ++i)
    {
        song.editLive ([&] (LiveLayer& live) {
            live.lanes[0][i] = (int) i * 8;
            live.lanes[1][i] = i % 3 == 0 ? -1 : 127 - (int) i;
        });
    }
}
} // namespace

TEST_F (GeneratorTest, ShiftRotatesAllSixteenColumns)
{
    set (ParamIds::arpGridLength, 7.0f);
    makeRichGrid (song);
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::step][7] = 1;
        live.cells[GridRow::root][15] = 1;
    });
    const auto before = song.liveCells();
    const auto lanesBefore = song.liveLanes();

    EXPECT_EQ (shiftGrid (song, 1), (EditFeedback { juce::String (juce::CharPointer_UTF8 ("Shifted \xe2\x86\x92")), "action.shift_right" }));

    EXPECT_EQ (song.liveCells()[GridRow::step][8], 1) << "column 7 moves out of the playing length";
    EXPECT_EQ (song.liveCells()[GridRow::root][0], 1) << "column 15 wraps to 0";

    for (size_t i = 0; i < (size_t) gridColumns; ++i)
    {
        for (size_t r = 0; r < (size_t) gridRows; ++r)
            EXPECT_EQ (song.liveCells()[r][(i + 1) % 16], before[r][i]);

        EXPECT_EQ (song.liveLanes()[0][(i + 1) % 16], lanesBefore[0][i]);
        EXPECT_EQ (song.liveLanes()[1][(i + 1) % 16], lanesBefore[1][i]);
    }

    EXPECT_EQ (song.liveTies()[GridRow::step][3], 1);
    EXPECT_EQ (song.liveTies()[GridRow::step][4], 1);
    EXPECT_TRUE (isValidModel (song));
}

TEST_F (GeneratorTest, ShiftLeftThenRightRestores)
{
    makeRichGrid (song);
    const auto cells = song.liveCells();
    const auto ties = song.liveTies();
    const auto lanes = song.liveLanes();

    EXPECT_EQ (shiftGrid (song, -1).key, "action.shift_left");
    EXPECT_EQ (shiftGrid (song, 1).key, "action.shift_right");

    EXPECT_EQ (song.liveCells(), cells);
    EXPECT_EQ (song.liveTies(), ties);
    EXPECT_EQ (song.liveLanes(), lanes);

    // With a length of 8 a tie rotated to column 0 loses its note (now at
    // column 15, outside the length) and is dropped; everything else returns.
    set (ParamIds::arpGridLength, 7.0f);
    song.editLive ([&] (LiveLayer& live) {
        live.cells = {};
        live.ties = {};
        live.cells[GridRow::step][0] = 1;
        live.ties[GridRow::step][1] = 1;
    });

    shiftGrid (song, -1);
    shiftGrid (song, 1);

    EXPECT_EQ (song.liveCells()[GridRow::step], row ({ 1 }));
    EXPECT_EQ (song.liveTies()[GridRow::step], Row {});
}

TEST_F (GeneratorTest, ReverseKeepsTiedNotesTheirLength)
{
    set (ParamIds::arpGridLength, 7.0f);
    set (ParamIds::arpTies, 1.0f);
    song.editLive ([&] (LiveLayer& live) {
        live.cells = {};
        live.ties = {};
        live.cells[GridRow::step][0] = 1;
        live.ties[GridRow::step][1] = live.ties[GridRow::step][2] = 1;
    });

    // Beyond the length nothing moves.
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::root][12] = 1;
        live.ties[GridRow::root][13] = 1;
    });

    EXPECT_EQ (reverseGrid (song), (EditFeedback { "Reversed", "action.reverse" }));

    EXPECT_EQ (song.liveCells()[GridRow::step], row ({ 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ (song.liveTies()[GridRow::step], row ({ 0, 0, 0, 0, 0, 0, 1, 1 }));
    EXPECT_EQ (song.liveCells()[GridRow::root][12], 1);
    EXPECT_EQ (song.liveTies()[GridRow::root][13], 1);

    // With ties off the flags are ignored: the note simply mirrors, the flags go.
    set (ParamIds::arpTies, 0.0f);
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::step] = row ({ 1 });
        live.ties[GridRow::step] = row ({ 0, 1, 1 });
    });
    reverseGrid (song);

    EXPECT_EQ (song.liveCells()[GridRow::step], row ({ 0, 0, 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ (song.liveTies()[GridRow::step], Row {});
}

TEST_F (GeneratorTest, ReverseTwiceRestores)
{
    set (ParamIds::arpComplex, 1.0f);
    set (ParamIds::arpTies, 1.0f);

    for (auto length : { 16, 11, 5 })
    {
        set (ParamIds::arpGridLength, (float) (length - 1));
        makeRichGrid (song);
        song.editLive ([&] (LiveLayer& live) {
            live.cells[GridRow::degreeA][1] = 4;
            live.cells[GridRow::degreeB][14] = 13;
        });
        const auto cells = song.liveCells();
        const auto ties = song.liveTies();
        const auto lanes = song.liveLanes();

        reverseGrid (song);

        for (size_t i = 0; i < (size_t) length; ++i)
            EXPECT_EQ (song.liveLanes()[0][i], lanes[0][(size_t) length - 1 - i]);

        for (size_t i = (size_t) length; i < (size_t) gridColumns; ++i)
            EXPECT_EQ (song.liveLanes()[0][i], lanes[0][i]);

        reverseGrid (song);

        EXPECT_EQ (song.liveCells(), cells) << "length " << length;
        EXPECT_EQ (song.liveLanes(), lanes);

        // A tie that ran into the next note's start is cut there, so compare
        // within the notes' own runs only.
        auto normalised = ties;
        normaliseAllTies (cells, normalised, length);
        EXPECT_EQ (song.liveTies(), normalised) << "length " << length;
        EXPECT_TRUE (isValidModel (song));
    }
}

TEST_F (GeneratorTest, ReverseInTheCompactGridKeepsOneVoice)
{
    set (ParamIds::arpComplex, 0.0f);
    song.editLive ([&] (LiveLayer& live) {
        live.cells = defaultCells();
        live.cells[GridRow::chord][3] = 1;
        live.cells[GridRow::degreeA][6] = 2;
    });

    reverseGrid (song);

    EXPECT_EQ (song.liveCells()[GridRow::degreeA], Row {});
    EXPECT_EQ (song.liveCells()[GridRow::chord][12], 1);
    EXPECT_EQ (song.liveCells()[GridRow::step][12], 0);
    EXPECT_TRUE (isValidModel (song));
}

TEST_F (GeneratorTest, ClearEmptiesCellsTiesAndLanes)
{
    makeRichGrid (song);
    EXPECT_EQ (clearGrid (song), (EditFeedback { "Cleared", "action.clear" }));
    EXPECT_EQ (song.liveCells(), GridCells {});
    EXPECT_EQ (song.liveTies(), GridTies {});
    EXPECT_EQ (song.liveLanes(), emptyLanes());
    EXPECT_EQ (renderedNoteCount (song), 0);
}

TEST_F (GeneratorTest, CopyInOneScenePasteInAnother)
{
    using namespace ParamIds;

    GridClipboard clipboard;
    EXPECT_EQ (pasteFeedback (clipboard), (EditFeedback { "Paste: empty", "action.paste_empty" }));
    const auto untouched = LiveState::of (song);
    EXPECT_FALSE (pasteGrid (song, clipboard));
    EXPECT_EQ (LiveState::of (song).scene, untouched.scene);

    makeRichGrid (song);
    set (arpInputEnabled, 0.0f);
    set (arpEnabled, 0.0f);
    set (arpAddBass, 2.0f);
    set (arpChordType, 6.0f);
    set (arpVoicing, 3.0f);
    set (arpOctave, -1.0f);
    set (arpMode, 4.0f);
    set (arpRate, 6.0f);
    set (arpOctaves, 3.0f);
    set (arpGate, 0.7f);
    set (arpChordRowType, 5.0f);
    set (arpGridLength, 11.0f);
    const auto copied = song.captureLiveScene();

    EXPECT_EQ (copyGrid (song, true, clipboard), (EditFeedback { "Copied", "action.copy" }));

    song.switchScene (3);
    ASSERT_NE (song.captureLiveScene(), copied);
    set (arpGridLength, 15.0f);
    set (arpComplex, 1.0f);

    EXPECT_EQ (pasteFeedback (clipboard), (EditFeedback { "Pasted", "action.paste" }));
    EXPECT_TRUE (pasteGrid (song, clipboard));

    EXPECT_EQ (song.currentSceneIndex(), 3);
    EXPECT_EQ (song.captureLiveScene(), copied);
    EXPECT_EQ (intValue (arpGridLength), 11);
    EXPECT_FALSE (song.boolValue (arpComplex));
    EXPECT_TRUE (clipboard.follow);
    EXPECT_TRUE (isValidModel (song));
}

TEST_F (GeneratorTest, PasteFollowsTheFreeRate)
{
    using namespace ParamIds;

    GridClipboard clipboard;
    set (arpRate, 6.0f);
    copyGrid (song, false, clipboard);

    // Into a scene playing "Free": the rate stays free and remembers 1/8.
    set (arpRate, (float) freeRateIndex);
    pasteGrid (song, clipboard);
    EXPECT_EQ (intValue (arpRate), freeRateIndex);
    EXPECT_EQ (song.rememberedSyncedRate(), 6);

    // A copied "Free" into a synced scene takes the remembered synced rate.
    copyGrid (song, false, clipboard);
    set (arpRate, 9.0f);
    song.rememberSyncedRate (2);
    pasteGrid (song, clipboard);
    EXPECT_EQ (intValue (arpRate), 2);
}

TEST (NormaliseTies, KeepsOnlyTiesThatContinueANote)
{
    struct Case
    {
        const char* what;
        Row cells;
        Row ties;
        int length;
        Row expected;
    };

    const Case cases[] {
        { "run after a note", row ({ 1, 0, 0, 0 }), row ({ 0, 1, 1, 0 }), 16, row ({ 0, 1, 1, 0 }) },
        { "flag on a note", row ({ 1, 1 }), row ({ 0, 1 }), 16, row ({ 0, 0 }) },
        { "orphan run", row ({ 0, 0, 0, 1 }), row ({ 0, 1, 1 }), 16, Row {} },
        { "broken run", row ({ 1, 0, 0, 0 }), row ({ 0, 0, 1, 1 }), 16, Row {} },
        { "wraps within the length", row ({ 0, 0, 0, 1 }), row ({ 1, 1 }), 4, row ({ 1, 1 }) },
        { "no wrap past the length", row ({ 0, 0, 0, 1 }), row ({ 1, 1 }), 8, Row {} },
        { "flags beyond the length stay", row ({ 1 }), row ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }), 8,
          row ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }) },
        { "length 1", row ({ 0 }), row ({ 1 }), 1, Row {} },
        { "all tied, no note", Row {}, row ({ 1, 1, 1, 1 }), 4, Row {} },
    };

    for (const auto& c : cases)
    {
        auto ties = c.ties;
        normaliseTies (c.cells, ties, c.length);
        EXPECT_EQ (ties, c.expected) << c.what;
    }
}

TEST (EnforceSingleVoice, KeepsTheFirstLitRowFromTheDegreeRowDown)
{
    GridCells cells {};
    GridTies ties {};
    cells[GridRow::degreeA][0] = 3;
    cells[GridRow::degree][1] = 2;
    cells[GridRow::step][1] = 1;
    cells[GridRow::chord][2] = 1;
    cells[GridRow::root][2] = 1;
    ties[GridRow::root][3] = 1; // continued the root note that goes away

    EXPECT_TRUE (enforceSingleVoice (cells, ties, 16));

    GridCells expected {};
    expected[GridRow::degree][1] = 2;
    expected[GridRow::chord][2] = 1;
    EXPECT_EQ (cells, expected);
    EXPECT_EQ (ties, GridTies {});

    EXPECT_FALSE (enforceSingleVoice (cells, ties, 16));
}
