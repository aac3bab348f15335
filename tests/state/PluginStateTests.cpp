#include "PatchFixtures.h"

#include "model/Arrangement.h"
#include "model/CustomScale.h"
#include "text/NumberText.h"

#include <gtest/gtest.h>

namespace
{
class PluginStateTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor source, target;

    // The state document of a fresh processor with the body of the root
    // replaced: a base that tests edit into malformed or older documents.
    juce::String documentWith (const juce::String& rootAttributes, const juce::String& children)
    {
        auto xml = stateXml (saveState (target.getEditorContext().song));
        xml->deleteAllChildElementsWithTagName ("Scenes");
        xml->deleteAllChildElementsWithTagName ("Markers");

        for (auto name : { "cells_r0", "cells_r1", "cells_r2", "cells_r3", "cells_r4", "cells_r5", "cc_lane_0",
                           "cc_lane_1", "ties_r0", "ties_r1", "ties_r2", "ties_r3", "ties_r4", "ties_r5",
                           "customScale", "currentSceneIndex" })
            xml->removeAttribute (name);

        auto text = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        text = text.replaceFirstOccurrenceOf ("<PARAMS", "<PARAMS " + rootAttributes);
        return text.replaceFirstOccurrenceOf ("</PARAMS>", children + "</PARAMS>");
    }
};

TEST_F (PluginStateTest, RoundTripReproducesTheWholePatch)
{
    setUpVariedPatch (source.getEditorContext().song, 5);
    const auto block = saveState (source.getEditorContext().song);

    ASSERT_TRUE (loadState (target.getEditorContext().song, block));

    const auto freeHz = source.getEditorContext().song.plainValue (ParamIds::arpFreeHz);
    auto expectedScenes = source.getEditorContext().song.scenes();
    expectedScenes[5] = source.getEditorContext().song.captureLiveScene();

    for (int i = 0; i < sceneCount; ++i)
    {
        expectedScenes[(size_t) i].freeHz = freeHz;
        EXPECT_TRUE (scenesMatch (target.getEditorContext().song.scenes()[(size_t) i], expectedScenes[(size_t) i])) << "scene " << i;
    }

    EXPECT_EQ (target.getEditorContext().song.liveCells(), source.getEditorContext().song.liveCells());
    EXPECT_EQ (target.getEditorContext().song.liveLanes(), source.getEditorContext().song.liveLanes());
    EXPECT_EQ (target.getEditorContext().song.liveTies(), source.getEditorContext().song.liveTies());
    EXPECT_EQ (target.getEditorContext().song.markers(), source.getEditorContext().song.markers());
    EXPECT_EQ (target.getEditorContext().song.customScale(), CustomScale::normalise (0x5AD));
    EXPECT_EQ (target.getEditorContext().song.currentSceneIndex(), 5);
    EXPECT_EQ (target.getEditorContext().song.playingSceneOverride(), -1);

    for (auto* id : ParamIds::globalList)
        EXPECT_FLOAT_EQ (target.getEditorContext().song.plainValue (id), source.getEditorContext().song.plainValue (id)) << id;

    for (auto* id : ParamIds::sceneList)
        EXPECT_FLOAT_EQ (target.getEditorContext().song.plainValue (id), source.getEditorContext().song.plainValue (id)) << id;
}

TEST_F (PluginStateTest, LoadingBumpsRevisionsAndEndsAForcedScene)
{
    setUpVariedPatch (source.getEditorContext().song, 2);
    const auto scenesBefore = target.getEditorContext().song.sceneRevision();
    const auto markersBefore = target.getEditorContext().song.arrangementRevision();
    target.getEditorContext().song.takePreviewDirty();
    target.getEditorContext().song.setPlayingSceneOverride (4);

    ASSERT_TRUE (loadState (target.getEditorContext().song, saveState (source.getEditorContext().song)));

    EXPECT_GT (target.getEditorContext().song.sceneRevision(), scenesBefore);
    EXPECT_GT (target.getEditorContext().song.arrangementRevision(), markersBefore);
    EXPECT_TRUE (target.getEditorContext().song.isPreviewDirty());
    EXPECT_EQ (target.getEditorContext().song.playingSceneOverride(), -1);
}

TEST_F (PluginStateTest, ReloadingAndSavingKeepsOneSongAndTheSameBytes)
{
    setUpVariedPatch (source.getEditorContext().song, 7);
    const auto saved = saveState (source.getEditorContext().song);

    ASSERT_TRUE (loadState (target.getEditorContext().song, saved));
    ASSERT_TRUE (loadState (target.getEditorContext().song, saved));
    const auto resaved = saveState (target.getEditorContext().song);

    auto xml = stateXml (resaved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");

    int scenes = 0, markers = 0;

    for (auto* child : xml->getChildIterator())
    {
        scenes += child->hasTagName ("Scenes") ? 1 : 0;
        markers += child->hasTagName ("Markers") ? 1 : 0;
    }

    EXPECT_EQ (scenes, 1);
    EXPECT_EQ (markers, 1);
    EXPECT_EQ (resaved, saved);
}

TEST_F (PluginStateTest, DocumentLayout)
{
    setUpVariedPatch (source.getEditorContext().song, 3);
    source.getEditorContext().song.setCustomScale (0);
    auto xml = stateXml (saveState (source.getEditorContext().song));
    ASSERT_NE (xml, nullptr);

    EXPECT_FALSE (xml->hasAttribute ("customScale"));
    EXPECT_EQ (xml->getStringAttribute ("currentSceneIndex"), "3");
    EXPECT_EQ (xml->getStringAttribute ("cells_r4"), NumberText::formatRow (source.getEditorContext().song.liveCells()[4]));

    // Every parameter, as the parameter tree writes it.
    int paramChildren = 0;

    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        paramChildren += child->hasAttribute ("id") && child->hasAttribute ("value") ? 1 : 0;

    EXPECT_EQ (paramChildren, source.getParameters().size());

    auto* scenes = xml->getChildByName ("Scenes");
    ASSERT_NE (scenes, nullptr);
    ASSERT_EQ (scenes->getNumChildElements(), 16);

    auto* scene = scenes->getChildElement (9);
    const juce::StringArray expectedOrder { "idx", "inputEnabled", "bass", "chordType", "voicing", "octave",
                                            "arpEnabled", "mode", "chordRowType", "rate", "syncedRate", "freeHz",
                                            "octaves", "gate", "cells_r0", "cells_r1", "cells_r2", "cells_r3",
                                            "cells_r4", "cells_r5", "cc_lane_0", "cc_lane_1", "ties_r0", "ties_r1",
                                            "ties_r2", "ties_r3", "ties_r4", "ties_r5" };
    ASSERT_EQ (scene->getNumAttributes(), expectedOrder.size());

    for (int i = 0; i < expectedOrder.size(); ++i)
        EXPECT_EQ (scene->getAttributeName (i), expectedOrder[i]);

    EXPECT_EQ (scene->getStringAttribute ("idx"), "9");
    EXPECT_EQ (scene->getStringAttribute ("inputEnabled"), source.getEditorContext().song.scenes()[9].inputEnabled ? "1" : "0");
    EXPECT_EQ (scene->getStringAttribute ("freeHz"), NumberText::formatFloat (source.getEditorContext().song.plainValue (ParamIds::arpFreeHz)));

    auto* markers = xml->getChildByName ("Markers");
    ASSERT_NE (markers, nullptr);
    ASSERT_EQ (markers->getNumChildElements(), 3);
    auto* marker = markers->getChildElement (1);
    EXPECT_EQ (marker->getStringAttribute ("slot"), "4");
    EXPECT_EQ (marker->getStringAttribute ("stepPos"), "37");
    EXPECT_EQ (marker->getNumChildElements(), 4);
    EXPECT_EQ (marker->getChildElement (1)->getStringAttribute ("transposeAmount"), "-7");
}

//==============================================================================
struct ReadCase
{
    const char* name;
    const char* rootAttributes;
    const char* children;
    std::function<void (const SongModel&)> check;
};

TEST_F (PluginStateTest, ReadingRules)
{
    const auto scene3 = R"(<Scenes><Scene idx="3" chordType="7" cells_r4="0,1"/></Scenes>)";

    const std::vector<ReadCase> cases {
        { "missing customScale leaves the scale undefined", "", "",
          [] (const SongModel& s) { EXPECT_EQ (s.customScale(), 0); } },
        { "customScale is normalised", R"(customScale="8192")", "",
          [] (const SongModel& s) { EXPECT_EQ (s.customScale(), 1); } },
        { "missing Markers leaves only marker 1", "", "",
          [] (const SongModel& s)
          {
              EXPECT_EQ (Arrangement::countMarkers (s.markers()), 1);
              EXPECT_EQ (s.markers(), defaultMarkers());
          } },
        { "seven actions keep the first six", "",
          "<Markers><Marker slot=\"2\" stepPos=\"40\">"
          R"(<Action action="0" sceneTarget="5"/><Action action="2" transposeAmount="1"/>)"
          R"(<Action action="2" transposeAmount="2"/><Action action="2" transposeAmount="3"/>)"
          R"(<Action action="2" transposeAmount="4"/><Action action="2" transposeAmount="5"/>)"
          R"(<Action action="2" transposeAmount="6"/></Marker></Markers>)",
          [] (const SongModel& s)
          {
              const auto& actions = s.markers()[2].actions;
              ASSERT_EQ (actions.size(), 6u);
              EXPECT_EQ (actions[0].sceneTarget, 5);
              EXPECT_EQ (actions[5].transposeAmount, 5);
          } },
        { "older single-action form", "",
          R"(<Markers><Marker slot="3" stepPos="300" action="0" sceneTarget="40" transposeAmount="-30"/></Markers>)",
          [] (const SongModel& s)
          {
              ASSERT_TRUE (s.markers()[3].used);
              EXPECT_EQ (s.markers()[3].stepPos, 255);
              ASSERT_EQ (s.markers()[3].actions.size(), 1u);
              EXPECT_EQ (s.markers()[3].actions[0].sceneTarget, 16);
              EXPECT_EQ (s.markers()[3].actions[0].transposeAmount, -24);
          } },
        { "marker 1 stays at the start; bad slots are skipped", "",
          R"(<Markers><Marker slot="0" stepPos="64"><Action action="0" sceneTarget="2"/></Marker>)"
          R"(<Marker slot="11" stepPos="8"/><Marker slot="-1"/><Marker stepPos="8"/></Markers>)",
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.markers()[0].stepPos, 0);
              EXPECT_EQ (s.markers()[0].actions[0].sceneTarget, 2);
              EXPECT_EQ (Arrangement::countMarkers (s.markers()), 1);
          } },
        { "a Scene without chordRowType takes the parameter", "", scene3,
          [] (const SongModel& s) { EXPECT_EQ (s.scenes()[3].chordRowType, 6); } },
        { "a Scene's grid starts from the default grid", "", scene3,
          [] (const SongModel& s)
          {
              const auto& cells = s.scenes()[3].cells;
              EXPECT_EQ (cells[4][0], 0);
              EXPECT_EQ (cells[4][1], 1);
              EXPECT_EQ (cells[4][2], 0);
              EXPECT_EQ (cells[3], (std::array<int, 16> {}));
              EXPECT_EQ (s.scenes()[3].chordType, 7);
          } },
        { "no root-level rows: the current scene's grid is empty", R"(currentSceneIndex="3")", scene3,
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.liveCells(), GridCells {});
              EXPECT_EQ (s.scenes()[3].cells, GridCells {});
              EXPECT_EQ (s.liveLanes(), emptyLanes());
          } },
        { "root rows: values unchecked, short lists, bad tokens, limits",
          R"(cells_r2="99,x,-5,7,,3" cc_lane_0="200,-7,5" ties_r1="0,2,-1" currentSceneIndex="44")", "",
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.currentSceneIndex(), 15);
              EXPECT_EQ (s.liveCells()[2][0], 99);
              EXPECT_EQ (s.liveCells()[2][1], 0);
              EXPECT_EQ (s.liveCells()[2][2], -5);
              EXPECT_EQ (s.liveCells()[2][5], 3);
              EXPECT_EQ (s.liveCells()[4], (std::array<int, 16> {}));
              EXPECT_EQ (s.liveLanes()[0][0], 127);
              EXPECT_EQ (s.liveLanes()[0][1], -1);
              EXPECT_EQ (s.liveLanes()[0][2], 5);
              EXPECT_EQ (s.liveLanes()[0][3], -1);
              EXPECT_EQ (s.liveTies()[1][1], 1);
              EXPECT_EQ (s.liveTies()[1][2], 1);
              EXPECT_EQ (s.liveTies()[1][3], 0);
          } },
        { "extreme numbers read without overflow",
          R"(cells_r0="-2147483648,2147483648,99999999999" currentSceneIndex="-2147483648")",
          R"(<Scenes><Scene idx="4" gate="nan" freeHz="1e999" bass="-2147483648"/></Scenes>)",
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.currentSceneIndex(), 0);
              EXPECT_EQ (s.liveCells()[0][0], std::numeric_limits<int>::min());
              EXPECT_EQ (s.scenes()[4].bass, std::numeric_limits<int>::min());
              EXPECT_TRUE (std::isfinite (s.scenes()[4].gate));
              EXPECT_TRUE (std::isfinite (s.scenes()[4].freeHz));
          } },
    };

    // The documents carry `arpchordrowtype` 6; the loading instance starts
    // with a custom scale and an extra marker that a document must replace.
    target.getEditorContext().song.setPlainValue (ParamIds::arpChordRowType, 6.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondwalkerAudioProcessor fresh;
        fresh.getEditorContext().song.setCustomScale (0x0F0);
        fresh.getEditorContext().song.editMarkers ([&] (Markers& markers) { markers[5].used = true; });
        const auto text = documentWith (c.rootAttributes, c.children);
        ASSERT_TRUE (loadState (fresh.getEditorContext().song, blobFromXml (text))) << text;
        c.check (fresh.getEditorContext().song);
    }
}

// Older documents lack a scene's chord-row type and synced rate: the first
// comes from the parameter over its whole range, the second from the rate,
// with a free scene going back to 1/16 when it is switched to synced.
TEST_F (PluginStateTest, AnOlderScenesMissingSettingsComeFromTheParameterAndItsRate)
{
    struct Case
    {
        float chordRowParameter;
        int rate;
        int expectedChordRowType, expectedSyncedRate;
    };

    for (const auto& c : { Case { 8.0f, 5, 8, 5 }, Case { 0.0f, 14, 0, 3 }, Case { 4.0f, 13, 4, 13 } })
    {
        SCOPED_TRACE (c.rate);
        target.getEditorContext().song.setPlainValue (ParamIds::arpChordRowType, c.chordRowParameter);
        const auto text = documentWith ("", "<Scenes><Scene idx=\"2\" rate=\"" + juce::String (c.rate) + "\"/></Scenes>");

        PondwalkerAudioProcessor fresh;
        ASSERT_TRUE (loadState (fresh.getEditorContext().song, blobFromXml (text)));
        EXPECT_EQ (fresh.getEditorContext().song.scenes()[2].chordRowType, c.expectedChordRowType);
        EXPECT_EQ (fresh.getEditorContext().song.scenes()[2].syncedRate, c.expectedSyncedRate);
    }
}

TEST_F (PluginStateTest, ActionReadingRules)
{
    struct ActionCase
    {
        const char* name;
        const char* actions;
        std::vector<MarkerAction> expected;
    };

    MarkerAction defaults;
    MarkerAction bare { 0, 0, true, 2, 4, 0, 0 };

    const std::vector<ActionCase> cases {
        { "only action is Param kind 13: the default action", R"(<Action action="1" paramKind="13"/>)", { defaults } },
        { "Param kind 13 among others is dropped",
          R"(<Action action="0"/><Action action="1" paramKind="13"/><Action action="1" paramKind="12" paramValue="3"/>)",
          { bare, MarkerAction { 1, 0, true, 12, 3, 0, 0 } } },
        { "kinds [0, 3] with amounts [5, 4]",
          R"(<Action action="0" transposeAmount="5"/><Action action="3" transposeAmount="4"/>)",
          { MarkerAction { 0, 0, true, 2, 4, 6, 0 }, MarkerAction { 1, 0, true, 2, 4, 4, 0 } } },
        { "first action forced to Scene, later Scene to Param",
          R"(<Action action="2" transposeAmount="3"/><Action action="0" sceneTarget="99" sceneContinue="0"/>)",
          { MarkerAction { 0, 0, true, 2, 4, 3, 0 }, MarkerAction { 1, 16, false, 2, 4, 0, 0 } } },
        { "values are limited, paramValue is not",
          R"(<Action action="7" sceneTarget="-3" paramKind="-4" paramValue="-77" transposeAmount="90" transposeUnit="5"/>)",
          { MarkerAction { 0, 0, true, 0, -77, 24, 1 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondwalkerAudioProcessor fresh;
        const auto text = documentWith ("", juce::String ("<Markers><Marker slot=\"2\" stepPos=\"40\">") + c.actions
                                                + "</Marker></Markers>");
        ASSERT_TRUE (loadState (fresh.getEditorContext().song, blobFromXml (text)));
        EXPECT_TRUE (fresh.getEditorContext().song.markers()[2].used);
        EXPECT_EQ (fresh.getEditorContext().song.markers()[2].actions, c.expected);
    }
}

TEST_F (PluginStateTest, ParametersMissingFromTheDocumentTakeTheirDefaults)
{
    target.getEditorContext().song.setPlainValue (ParamIds::arpTies, 1.0f);
    target.getEditorContext().song.setPlainValue (ParamIds::arpCcLane2Number, 20.0f);
    target.getEditorContext().song.setPlainValue (ParamIds::arpSwing, 0.4f);

    auto xml = stateXml (saveState (target.getEditorContext().song));

    for (auto id : { ParamIds::arpTies, ParamIds::arpCcLane2Number })
        xml->removeChildElement (xml->getChildByAttribute ("id", id), true);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    ASSERT_TRUE (loadState (target.getEditorContext().song, block));

    EXPECT_FALSE (target.getEditorContext().song.boolValue (ParamIds::arpTies));
    EXPECT_EQ (target.getEditorContext().song.intValue (ParamIds::arpCcLane2Number), -2);
    EXPECT_NEAR (target.getEditorContext().song.plainValue (ParamIds::arpSwing), 0.4f, 1.0e-6f);
}

// A value text that is no number takes the parameter's default: read as 0
// it would turn the MIDI channel or the input off and silence the instance.
TEST_F (PluginStateTest, ParameterValuesThatAreNotNumbersTakeTheirDefaults)
{
    auto& song = target.getEditorContext().song;
    const auto* channel = target.getEditorContext().parameters.getParameter (ParamIds::midiChannel);
    ASSERT_NE (channel, nullptr);
    const auto defaultChannel = channel->convertFrom0to1 (channel->getDefaultValue());
    ASSERT_NE (defaultChannel, 0.0f);

    for (const auto* text : { "nan", "1e999", "-inf", "abc", "", "0x10", "1.5.2", "3e", " " })
    {
        SCOPED_TRACE (std::string ("value=\"") + text + "\"");
        song.setPlainValue (ParamIds::arpMode, 5.0f);
        song.setPlainValue (ParamIds::synthCutoff, 4000.0f);
        song.setPlainValue (ParamIds::midiChannel, defaultChannel + 3.0f);
        auto xml = stateXml (saveState (song));

        for (auto* id : { ParamIds::arpMode, ParamIds::synthCutoff, ParamIds::midiChannel })
            xml->getChildByAttribute ("id", id)->setAttribute ("value", text);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        ASSERT_TRUE (loadState (song, block));

        EXPECT_EQ (song.plainValue (ParamIds::arpMode), 0.0f);
        EXPECT_EQ (song.plainValue (ParamIds::synthCutoff), 920.0f);
        EXPECT_EQ (song.plainValue (ParamIds::midiChannel), defaultChannel);
        EXPECT_EQ (song.scenes()[0].mode, 0);
    }
}

// Numbers are written as the shortest text that reads back as the same
// float, so a document read and written again keeps its bytes, whichever
// way the JUCE underneath formats floats; texts another writer left with
// more digits settle after one save.
TEST_F (PluginStateTest, NumbersReadBackAsTheyAreWritten)
{
    struct Case
    {
        float value;
        const char* text;
    };

    for (const auto& c : { Case { 2.0f, "2.0" }, Case { 2.00000024f, "2.0000002" }, Case { 0.1f, "0.1" },
                           Case { -0.35f, "-0.35" }, Case { 920.0f, "920.0" }, Case { 1.0e-7f, "1e-07" },
                           Case { 3.4e38f, "3.4e+38" }, Case { 7.3f, "7.3" }, Case { 7.2999997f, "7.2999997" } })
    {
        EXPECT_EQ (NumberText::formatFloat (c.value), c.text) << c.value;
        EXPECT_EQ ((float) juce::String (c.text).getDoubleValue(), c.value) << c.text;
    }

    auto& song = source.getEditorContext().song;
    setUpVariedPatch (song, 5);
    song.setPlainValue (ParamIds::arpFreeHz, 2.0f);

    // As JUCE 7 wrote the free rate: the float's double at 16 digits.
    auto xml = stateXml (saveState (song));
    xml->getChildByAttribute ("id", ParamIds::arpFreeHz)->setAttribute ("value", "2.000000238418579");
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);

    ASSERT_TRUE (loadState (target.getEditorContext().song, older));
    const auto settled = saveState (target.getEditorContext().song);
    EXPECT_EQ (stateXml (settled)->getChildByAttribute ("id", ParamIds::arpFreeHz)->getStringAttribute ("value"),
               NumberText::formatFloat (target.getEditorContext().song.plainValue (ParamIds::arpFreeHz)));

    PondwalkerAudioProcessor third;
    ASSERT_TRUE (loadState (third.getEditorContext().song, settled));
    EXPECT_EQ (saveState (third.getEditorContext().song), settled);
}

// A document that holds exactly its own value for every parameter, even
// where the parameter already holds one close to it: a parameter tree that
// keeps a close value would save different text.
TEST_F (PluginStateTest, EveryParameterTakesTheDocumentsValueExactly)
{
    juce::Random r (29);

    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (r.nextFloat());

    const auto saved = saveState (source.getEditorContext().song);

    for (auto* parameter : target.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto* twin = source.getEditorContext().parameters.getParameter (ranged->paramID))
                ranged->setValueNotifyingHost (std::nextafter (twin->getValue(), 1.0f));

    ASSERT_TRUE (loadState (target.getEditorContext().song, saved));
    EXPECT_EQ (saveState (target.getEditorContext().song), saved);
}

juce::MemoryBlock blobFromText (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size() + 1);
    out.flush();
    return block;
}

// Anything but a whole state document, however it arrives, leaves the patch
// exactly as it was: the instance keeps playing what it played.
TEST_F (PluginStateTest, DataThatIsNoWholeStateChangesNothing)
{
    setUpVariedPatch (source.getEditorContext().song, 1);
    const auto saved = saveState (source.getEditorContext().song);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);
    const auto cutAt = [&text] (const char* marker, int extra) { return text.substring (0, text.indexOf (marker) + extra).toStdString(); };

    setUpVariedPatch (target.getEditorContext().song, 4);
    const auto before = saveState (target.getEditorContext().song);
    const auto revision = target.getEditorContext().song.sceneRevision();

    const char garbage[] = "not a state at all";
    auto foreignRoot = stateXml (saved);
    foreignRoot->setTagName ("SOMETHING");
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (*foreignRoot, foreign);
    foreignRoot->setTagName ("params");
    juce::MemoryBlock lowerCase;
    juce::AudioProcessor::copyXmlToBinary (*foreignRoot, lowerCase);

    struct Case
    {
        const char* name;
        const void* data;
        int size;
    };

    // Blobs whose header gives the length of a text cut short, as a writer
    // that stopped half-way would leave them.
    const auto cutRoot = blobFromText (cutAt ("<PARAMS", 3));
    const auto cutInRootTag = blobFromText (cutAt ("cells_r1", -1));
    const auto cutAfterRootTag = blobFromText (cutAt ("<PARAM id", 0));
    const auto cutInChild = blobFromText (cutAt ("<PARAM id", 9));
    const auto cutBeforeRootClose = blobFromText (cutAt ("</PARAMS>", 0));
    const auto cutInRootClose = blobFromText (cutAt ("</PARAMS>", 8));

    const Case cases[] = {
        { "no data", nullptr, 0 },
        { "no blob wrapper", garbage, (int) sizeof (garbage) },
        { "the header alone", saved.getData(), 8 },
        { "a negative size", saved.getData(), -16 },
        { "a size short of the document by one byte", saved.getData(), (int) saved.getSize() - 2 },
        { "the XML declaration and \"<PA\"", saved.getData(), 8 + text.indexOf ("<PARAMS") + 3 },
        { "another root element", foreign.getData(), (int) foreign.getSize() },
        { "the root's name in lower case", lowerCase.getData(), (int) lowerCase.getSize() },
        { "a text cut inside the root's name", cutRoot.getData(), (int) cutRoot.getSize() },
        { "a text cut inside the root's opening tag", cutInRootTag.getData(), (int) cutInRootTag.getSize() },
        { "a text cut after the root's opening tag", cutAfterRootTag.getData(), (int) cutAfterRootTag.getSize() },
        { "a text cut inside a parameter", cutInChild.getData(), (int) cutInChild.getSize() },
        { "a text cut before the root's close", cutBeforeRootClose.getData(), (int) cutBeforeRootClose.getSize() },
        { "a text cut inside the root's close", cutInRootClose.getData(), (int) cutInRootClose.getSize() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (PluginState::read (target.getEditorContext().song, c.data, c.size));
        EXPECT_EQ (target.getEditorContext().song.sceneRevision(), revision);
        EXPECT_EQ (saveState (target.getEditorContext().song), before);
    }

    // Every size short of the whole document.
    for (int size = 0; size < (int) saved.getSize() - 1 && ! HasFailure(); ++size)
        EXPECT_FALSE (PluginState::read (target.getEditorContext().song, saved.getData(), size)) << size;

    EXPECT_EQ (saveState (target.getEditorContext().song), before);
}

// A host's wrapper may hand over more than the document: JUCE's VST3
// wrapper works the size out from its own trailer, which may be damaged.
TEST_F (PluginStateTest, BytesAfterTheDocumentAreIgnored)
{
    setUpVariedPatch (source.getEditorContext().song, 1);
    auto blob = saveState (source.getEditorContext().song);
    const auto documentSize = (int) blob.getSize();
    const char trailer[] = "\xff\xff\xff\xff<PARAMS currentSceneIndex=\"7\"/>";
    blob.append (trailer, sizeof (trailer));

    ASSERT_TRUE (PluginState::read (target.getEditorContext().song, blob.getData(), (int) blob.getSize()));
    EXPECT_EQ (target.getEditorContext().song.currentSceneIndex(), 1);
    EXPECT_EQ (saveState (target.getEditorContext().song), saveState (source.getEditorContext().song));

    // Without the document's closing zero byte the text still fits.
    PondwalkerAudioProcessor other;
    ASSERT_TRUE (PluginState::read (other.getEditorContext().song, blob.getData(), documentSize - 1));
    EXPECT_EQ (saveState (other.getEditorContext().song), saveState (source.getEditorContext().song));
}

TEST_F (PluginStateTest, MalformedUtf8InTheDocumentStillLoads)
{
    // A byte that announces a five-byte sequence inside a processing
    // instruction once sent the XML reader into an endless loop.
    const auto block = blobFromText ("<?xml version=\"1\xfa.0\" encoding=\"UTF-8\"?>\n"
                                     "<PARAMS currentSceneIndex=\"3\" cells_r2=\"1,\xe9,2\"/>");

    ASSERT_TRUE (loadState (target.getEditorContext().song, block));
    EXPECT_EQ (target.getEditorContext().song.currentSceneIndex(), 3);
    EXPECT_EQ (target.getEditorContext().song.liveCells()[2][0], 1);
    EXPECT_EQ (target.getEditorContext().song.liveCells()[2][1], 0);
    EXPECT_EQ (target.getEditorContext().song.liveCells()[2][2], 2);
}

TEST_F (PluginStateTest, CommentsAndInstructionsInsideElementsAreSkipped)
{
    // Either one followed by text inside an element once kept the XML
    // reader going round for ever.
    const auto block = blobFromText ("<PARAMS currentSceneIndex=\"2\"><!-- note -->text<?pi x?>more"
                                     "<Markers><Marker slot=\"1\" stepPos=\"16\"/></Markers></PARAMS>");

    ASSERT_TRUE (loadState (target.getEditorContext().song, block));
    EXPECT_EQ (target.getEditorContext().song.currentSceneIndex(), 2);
    EXPECT_TRUE (target.getEditorContext().song.markers()[1].used);
    EXPECT_EQ (target.getEditorContext().song.markers()[1].stepPos, 16);
}

TEST_F (PluginStateTest, ADocumentDeeperThanAnyStateIsRefused)
{
    setUpVariedPatch (target.getEditorContext().song, 4);
    const auto before = saveState (target.getEditorContext().song);

    std::string deep = "<PARAMS currentSceneIndex=\"1\">";

    for (int i = 0; i < 20000; ++i)
        deep += "<a>";

    EXPECT_FALSE (loadState (target.getEditorContext().song, blobFromText (deep)));
    EXPECT_EQ (saveState (target.getEditorContext().song), before);
}

TEST_F (PluginStateTest, FreeRateRemembersTheCurrentSlotsSyncedRate)
{
    setUpVariedPatch (source.getEditorContext().song, 2);
    auto live = source.getEditorContext().song.captureLiveScene();
    live.rate = ParamIds::freeRateIndex;
    source.getEditorContext().song.applySceneToLive (live);
    source.getEditorContext().song.rememberSyncedRate (8);

    ASSERT_TRUE (loadState (target.getEditorContext().song, saveState (source.getEditorContext().song)));
    EXPECT_EQ (target.getEditorContext().song.rememberedSyncedRate(), 8);
    EXPECT_EQ (target.getEditorContext().song.scenes()[2].rate, ParamIds::freeRateIndex);
    EXPECT_EQ (target.getEditorContext().song.scenes()[2].syncedRate, 8);
}
} // namespace
