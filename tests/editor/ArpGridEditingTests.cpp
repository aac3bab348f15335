#include "ArpTabFixture.h"

#include "generators/GridEdit.h"

TEST_F (ArpTabFixture, CellClicksKeepOneNotePerColumnUntilTheGridExpands)
{
    clickCell (GridRow::degree, 2);
    clickCell (GridRow::step, 2);

    EXPECT_EQ (rowCell (GridRow::degree, 2), 0);
    EXPECT_EQ (rowCell (GridRow::step, 2), 1);
    EXPECT_TRUE (infoText().startsWith ("Step row, step 3: on"));
    EXPECT_TRUE (processor->getEditorContext().song.isPreviewDirty());

    setAndSettle (ParamIds::arpComplex, 1.0f);
    clickCell (GridRow::degree, 2);
    EXPECT_EQ (rowCell (GridRow::degree, 2), 1);
    EXPECT_EQ (rowCell (GridRow::step, 2), 1);

    // Rows 0 and 1 appear only in the expanded grid.
    clickCell (GridRow::degreeA, 5);
    EXPECT_EQ (rowCell (GridRow::degreeA, 5), 1);
    EXPECT_TRUE (infoText().startsWith ("Degree row, step 6: 1"));
}

TEST_F (ArpTabFixture, UndoOfACellClickRestoresItAndNamesTheEdit)
{
    clickCell (GridRow::chord, 4);
    ASSERT_EQ (rowCell (GridRow::chord, 4), 1);
    // The history records the step once the edit settles.
    ASSERT_TRUE (pumpUntil ([this] { return processor->getEditorContext().history.canUndo(); }));

    editor->undo();
    flushMessages();

    EXPECT_EQ (rowCell (GridRow::chord, 4), 0);
    EXPECT_TRUE (infoText().startsWith ("Undo: Chord row, step 5: on")) << infoText();
    EXPECT_EQ (arp().getCell (GridRow::chord, 4).getCellValue(), 0);
}

TEST_F (ArpTabFixture, TieDragWrapsPastTheGridLengthAndPlaysTheHeldNote)
{
    setAndSettle (ParamIds::arpTies, 1.0f);
    setAndSettle (ParamIds::arpGridLength, 7.0f); // 8 columns
    setAndSettle (ParamIds::arpRate, 3.0f); // 1/16: one column per 16th
    setAndSettle (ParamIds::arpArrangerEnabled, 0.0f);
    setAndSettle (ParamIds::arpSwing, 0.0f);

    clickCell (GridRow::step, 0);
    clickCell (GridRow::step, 7);
    ASSERT_EQ (rowCell (GridRow::step, 7), 1);

    // Drag step 8 right: 8 pixels past the last active column is one more
    // column, onto step 1 of the next pass; far right stops at 7 columns.
    const auto& layout = arp().getLayout();
    const auto activeEnd = (float) (layout.firstCellX + 8 * layout.cellPitch);
    const auto y = cellCentre (GridRow::step, 7).y;
    press (arp(), cellCentre (GridRow::step, 7));
    drag (arp(), { activeEnd + 12.0f, y });
    EXPECT_EQ (rowTie (GridRow::step, 0), 1);
    EXPECT_EQ (rowTie (GridRow::step, 1), 1);
    EXPECT_EQ (rowCell (GridRow::step, 0), 0) << "the tail covers the note at step 1";
    EXPECT_TRUE (infoText().startsWith ("Step row, step 8: held to step 2")) << infoText();

    drag (arp(), { activeEnd + 400.0f, y });
    int tied = 0;
    for (int column = 0; column < 8; ++column)
        tied += rowTie (GridRow::step, column);
    EXPECT_EQ (tied, 7);

    drag (arp(), { activeEnd + 4.0f, y });
    release (arp(), { activeEnd + 4.0f, y });
    EXPECT_EQ (rowTie (GridRow::step, 0), 1);
    EXPECT_EQ (rowTie (GridRow::step, 1), 0);
    EXPECT_EQ (rowCell (GridRow::step, 7), 1) << "the drag did not also click the cell";

    // What the processor plays: one note at step 8 held over step 1, and
    // nothing starting on step 1.
    holdNotes ({ 60 });
    processor->refreshPreview();
    const auto* pattern = processor->getEditorContext().patterns.acquireForView (true);
    ASSERT_NE (pattern, nullptr);

    bool heldNoteFound = false;
    for (const auto& note : pattern->notes)
    {
        EXPECT_NE (note.step % 8, 0) << "a note starts on the tied step at " << note.start;
        if (note.step % 8 == 7)
            heldNoteFound = heldNoteFound || note.length > 1.0;
    }
    EXPECT_TRUE (heldNoteFound);

    // And what a few blocks then send: the note of step 8 (at 7 16ths of
    // 6000 samples) ends 1.5 steps later, its gate plus the tied step.
    playHead.timeInSamples = 0;
    juce::AudioBuffer<float> audio (2, blockSize);
    std::vector<TimedEvent> sent;

    for (int block = 0; block < 200; ++block)
    {
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);

        for (const auto& e : eventsOf (midi))
            sent.push_back ({ playHead.timeInSamples + e.sample, e });

        playHead.timeInSamples += blockSize;
    }

    juce::int64 noteOn = -1, noteOff = -1;
    for (const auto& timed : sent)
    {
        if (timed.event.isNoteOn() && noteOn < 0 && timed.time >= 40000)
            noteOn = timed.time;
        else if (timed.event.isNoteOff() && noteOn >= 0 && noteOff < 0)
            noteOff = timed.time;
    }

    EXPECT_NEAR ((double) noteOn, 42000.0, 1.0);
    EXPECT_NEAR ((double) (noteOff - noteOn), 9000.0, 1.0);
}

TEST_F (ArpTabFixture, TailHandleShortensAWrappedTailAndAClickLetsGo)
{
    setAndSettle (ParamIds::arpTies, 1.0f);
    setAndSettle (ParamIds::arpGridLength, 7.0f);
    auto& song = processor->getEditorContext().song;
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::step][6] = 1;
        live.ties[GridRow::step][7] = 1;
        live.ties[GridRow::step][0] = 1;
        live.ties[GridRow::step][1] = 1;
    });
    arp().refreshGrid();

    // The handle is the first dimmed cell of the row.
    const auto handle = cellCentre (GridRow::step, 8);
    press (arp(), handle);
    drag (arp(), handle.translated (-8.0f, 0.0f));
    release (arp(), handle.translated (-8.0f, 0.0f));
    EXPECT_EQ (rowTie (GridRow::step, 1), 0);
    EXPECT_EQ (rowTie (GridRow::step, 0), 1);

    click (arp(), handle);
    EXPECT_EQ (rowTie (GridRow::step, 7), 0);
    EXPECT_EQ (rowTie (GridRow::step, 0), 0);
    EXPECT_TRUE (infoText().startsWith ("Step row, step 7: not held")) << infoText();
}

TEST_F (ArpTabFixture, WithAllColumnsActiveTheHandleIsTheSpaceRightOfTheGrid)
{
    setAndSettle (ParamIds::arpTies, 1.0f);
    setAndSettle (ParamIds::arpGridLength, 15.0f);
    auto& song = processor->getEditorContext().song;
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::root][15] = 1;
        live.ties[GridRow::root][0] = 1;
        live.ties[GridRow::root][1] = 1;
    });
    arp().refreshGrid();

    const auto& layout = arp().getLayout();
    const juce::Point<float> spare { (float) (layout.firstCellX + 16 * layout.cellPitch + layout.cellPitch / 2),
                                     cellCentre (GridRow::root, 0).y };
    press (arp(), spare);
    drag (arp(), spare.translated (8.0f, 0.0f));
    release (arp(), spare.translated (8.0f, 0.0f));
    EXPECT_EQ (rowTie (GridRow::root, 2), 1);
    EXPECT_TRUE (infoText().startsWith ("Root row, step 16: held to step 3")) << infoText();

    click (arp(), spare);
    EXPECT_EQ (rowTie (GridRow::root, 0), 0);
    EXPECT_EQ (rowCell (GridRow::root, 15), 1);
}

TEST_F (ArpTabFixture, ClickOnATiedNotesColumnInAnotherRowChangesNothing)
{
    setAndSettle (ParamIds::arpTies, 1.0f);
    auto& song = processor->getEditorContext().song;
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::chord][3] = 1;
        live.ties[GridRow::chord][4] = 1;
    });
    arp().refreshGrid();
    const auto before = song.liveCells();

    clickCell (GridRow::root, 3);

    EXPECT_EQ (song.liveCells(), before);
    EXPECT_TRUE (infoText().startsWith ("Step 4: tied note, click it to change it")) << infoText();
}

TEST_F (ArpTabFixture, LaneClicksAndAFastStrokeFillEveryColumnAlongTheLine)
{
    setAndSettle (ParamIds::arpCcLaneNumber, 74.0f);
    auto& lane = processor->getEditorContext().song.liveLanes()[0];
    const auto& layout = arp().getLayout();
    const auto cell = layout.laneCellBounds (2).toFloat();

    click (arp(), { cell.getCentreX(), cell.getY() + 1.0f });
    EXPECT_GT (lane[2], 110);
    click (arp(), { cell.getCentreX(), cell.getBottom() - 1.0f });
    EXPECT_EQ (lane[2], -1) << "the bottom zone empties the step";
    EXPECT_TRUE (infoText().startsWith ("Modulation 1 row, step 3: off")) << infoText();

    // One stroke from column 1 (top) to column 12 (bottom half) in two moves.
    const auto start = layout.laneCellBounds (1).toFloat();
    const auto end = layout.laneCellBounds (12).toFloat();
    press (arp(), { start.getCentreX(), start.getY() + 2.0f });
    drag (arp(), { start.getCentreX() + 5.0f, start.getY() + 2.0f });
    drag (arp(), { end.getCentreX(), end.getY() + end.getHeight() * 0.6f });
    release (arp(), { end.getCentreX(), end.getY() + end.getHeight() * 0.6f });

    for (int column = 1; column <= 12; ++column)
        EXPECT_GE (lane[(size_t) column], 0) << "column " << column;

    for (int column = 2; column <= 12; ++column)
        EXPECT_LE (lane[(size_t) column], lane[(size_t) column - 1]) << "a falling line, column " << column;

    EXPECT_EQ (lane[13], -1);
}

TEST_F (ArpTabFixture, LaneTwoCannotTakeLaneOnesDestination)
{
    setAndSettle (ParamIds::arpCcLaneNumber, 74.0f);
    click (arp().getPencil());
    click (arp().getPencil());
    flushMessages();
    EXPECT_TRUE (arp().isDrawView());
    EXPECT_EQ (arp().getEditedLane(), 1);
    EXPECT_TRUE (infoText().startsWith ("Draw view: Lane 2"));

    const auto menu = arp().getLaneMenu().buildPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID == 4)
        {
            EXPECT_EQ (item.text, "Cutoff (CC74)");
            EXPECT_FALSE (item.isEnabled);
        }
        else if (item.itemID > 0)
            EXPECT_TRUE (item.isEnabled) << item.text;
    }

    arp().getLaneMenu().handlePopupResult (9);
    flushMessages();
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTitle(), "CC Number");
    dialog->getTextEditor ("cc")->setText ("74");
    clickDialogButton (*dialog, 1);

    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_EQ (value (ParamIds::arpCcLane2Number), -2.0f);
    EXPECT_TRUE (infoText().startsWith ("Modulation Lane 2: CC74 is taken by lane 1")) << infoText();
}
