#include "PatchFixtures.h"

#include <gtest/gtest.h>

// A project written by a later version (or edited by hand) may carry a grid
// row this one does not have. It is ignored; the rows the grid has load as
// written. Under the address sanitizer a write past the grid fails here.
TEST (ExtraGridRow, ARowPastTheGridIsIgnoredInTheLiveLayerAndInEveryScene)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor source, target;
    auto& song = source.getEditorContext().song;
    setUpVariedPatch (song, 2);
    const auto expectedLive = song.liveCells();
    const auto expectedScene = song.scenes()[7].cells;

    auto xml = stateXml (saveState (song));
    ASSERT_NE (xml, nullptr);
    const auto extraRow = "cells_r" + juce::String (gridRows);
    xml->setAttribute (extraRow, "9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9");
    auto* scenes = xml->getChildByName ("Scenes");
    ASSERT_NE (scenes, nullptr);

    for (auto* scene : scenes->getChildIterator())
        scene->setAttribute (extraRow, "9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9");

    ASSERT_TRUE (loadState (target.getEditorContext().song,
                            blobFromXml (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()))));
    EXPECT_EQ (target.getEditorContext().song.liveCells(), expectedLive);
    EXPECT_EQ (target.getEditorContext().song.scenes()[7].cells, expectedScene);
}
