#include "model/PluginState.h"

#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "model/SongRate.h"
#include "text/NumberText.h"
#include "text/XmlBlob.h"

#include <cmath>
#include <optional>

namespace PluginState
{
namespace
{
constexpr const char* scenesTag = "Scenes";
constexpr const char* sceneTag = "Scene";
constexpr const char* markersTag = "Markers";
constexpr const char* markerTag = "Marker";
constexpr const char* actionTag = "Action";

juce::String cellsKey (int row) { return "cells_r" + juce::String (row); }
juce::String laneKey (int lane) { return "cc_lane_" + juce::String (lane); }
juce::String tiesKey (int row) { return "ties_r" + juce::String (row); }

//==============================================================================
void writeRows (juce::XmlElement& element, const GridCells& cells, const CcLanes& lanes, const GridTies& ties)
{
    for (int row = 0; row < gridRows; ++row)
        element.setAttribute (cellsKey (row), NumberText::formatRow (cells[(size_t) row]));

    for (int lane = 0; lane < laneCount; ++lane)
        element.setAttribute (laneKey (lane), NumberText::formatRow (lanes[(size_t) lane]));

    for (int row = 0; row < gridRows; ++row)
        element.setAttribute (tiesKey (row), NumberText::formatRow (ties[(size_t) row]));
}

void writeScene (juce::XmlElement& element, int index, const Scene& scene, float freeHz)
{
    element.setAttribute ("idx", index);
    element.setAttribute ("inputEnabled", scene.inputEnabled ? 1 : 0);
    element.setAttribute ("bass", scene.bass);
    element.setAttribute ("chordType", scene.chordType);
    element.setAttribute ("voicing", scene.voicing);
    element.setAttribute ("octave", scene.octave);
    element.setAttribute ("arpEnabled", scene.arpEnabled ? 1 : 0);
    element.setAttribute ("mode", scene.mode);
    element.setAttribute ("chordRowType", scene.chordRowType);
    element.setAttribute ("rate", scene.rate);
    element.setAttribute ("syncedRate", scene.syncedRate);
    element.setAttribute ("freeHz", NumberText::formatFloat (freeHz));
    element.setAttribute ("octaves", scene.octaves);
    element.setAttribute ("gate", NumberText::formatFloat (scene.gate));
    writeRows (element, scene.cells, scene.ccLanes, scene.ties);
}

void writeAction (juce::XmlElement& element, const MarkerAction& action)
{
    element.setAttribute ("action", action.action);
    element.setAttribute ("sceneTarget", action.sceneTarget);
    element.setAttribute ("sceneContinue", action.sceneContinue ? 1 : 0);
    element.setAttribute ("paramKind", action.paramKind);
    element.setAttribute ("paramValue", action.paramValue);
    element.setAttribute ("transposeAmount", action.transposeAmount);
    element.setAttribute ("transposeUnit", action.transposeUnit);
}

//==============================================================================
// XmlElement::getIntAttribute with a reader that is defined for any text.
int intAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    if (! element.hasAttribute (name))
        return fallback;

    return NumberText::parseInt (element.getStringAttribute (name));
}

double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    if (! element.hasAttribute (name))
        return fallback;

    return NumberText::parseFiniteDouble (element.getStringAttribute (name), fallback);
}

// A present row replaces the cleared one; tokens it lacks keep the fill.
void readRow (const juce::XmlElement& element, const juce::String& key, std::array<int, gridColumns>& row, int fill)
{
    row.fill (fill);

    if (element.hasAttribute (key))
        row = NumberText::parseRow (element.getStringAttribute (key), fill);
}

void readCells (const juce::XmlElement& element, GridCells& cells)
{
    for (int row = 0; row < gridRows; ++row)
        if (element.hasAttribute (cellsKey (row)))
            cells[(size_t) row] = NumberText::parseRow (element.getStringAttribute (cellsKey (row)), 0);
}

void readLanes (const juce::XmlElement& element, CcLanes& lanes)
{
    for (int lane = 0; lane < laneCount; ++lane)
    {
        auto& values = lanes[(size_t) lane];
        readRow (element, laneKey (lane), values, -1);

        for (auto& value : values)
            value = juce::jlimit (-1, 127, value);
    }
}

void readTies (const juce::XmlElement& element, GridTies& ties)
{
    for (int row = 0; row < gridRows; ++row)
    {
        auto& values = ties[(size_t) row];
        readRow (element, tiesKey (row), values, 0);

        for (auto& value : values)
            value = value != 0 ? 1 : 0;
    }
}

void readScene (const juce::XmlElement& element, Scene& scene)
{
    scene.inputEnabled = intAttribute (element, "inputEnabled", scene.inputEnabled ? 1 : 0) != 0;
    scene.bass = intAttribute (element, "bass", scene.bass);
    scene.chordType = intAttribute (element, "chordType", scene.chordType);
    scene.voicing = intAttribute (element, "voicing", scene.voicing);
    scene.octave = intAttribute (element, "octave", scene.octave);
    scene.arpEnabled = intAttribute (element, "arpEnabled", scene.arpEnabled ? 1 : 0) != 0;
    scene.mode = intAttribute (element, "mode", scene.mode);
    scene.chordRowType = intAttribute (element, "chordRowType", -1);
    scene.rate = intAttribute (element, "rate", scene.rate);
    scene.syncedRate = limitSyncedRate (intAttribute (element, "syncedRate", scene.syncedRateFallback()));
    scene.freeHz = (float) doubleAttribute (element, "freeHz", (double) scene.freeHz);
    scene.octaves = intAttribute (element, "octaves", scene.octaves);
    scene.gate = (float) doubleAttribute (element, "gate", (double) scene.gate);

    scene.cells = defaultCells();
    readCells (element, scene.cells);
    readLanes (element, scene.ccLanes);
    readTies (element, scene.ties);
}

// Returns nothing for a Param action whose kind is unknown: such an action
// came from a newer or damaged document and has no meaning here.
std::optional<MarkerAction> readAction (const juce::XmlElement& element)
{
    const auto kind = intAttribute (element, "action", 0);
    const auto paramKind = intAttribute (element, "paramKind", 2);

    if (kind == ActionKind::param && paramKind >= ParamKind::count)
        return std::nullopt;

    MarkerAction action;
    action.action = juce::jlimit (0, 3, kind);
    action.sceneTarget = juce::jlimit (0, MarkerAction::selectedScene, intAttribute (element, "sceneTarget", 0));
    action.sceneContinue = intAttribute (element, "sceneContinue", 1) != 0;
    action.paramKind = juce::jlimit (0, ParamKind::count - 1, paramKind);
    action.paramValue = intAttribute (element, "paramValue", 4);
    action.transposeAmount = juce::jlimit (-24, 24, intAttribute (element, "transposeAmount", 0));
    action.transposeUnit = juce::jlimit (0, 1, intAttribute (element, "transposeUnit", 0));
    return action;
}

void readMarker (const juce::XmlElement& element, Marker& marker)
{
    marker.used = true;
    marker.stepPos = juce::jlimit (0, maxMarkerStep, intAttribute (element, "stepPos", 0));
    marker.actions.clear();

    for (auto* child : element.getChildWithTagNameIterator (actionTag))
        if (auto action = readAction (*child); action.has_value() && (int) marker.actions.size() < maxMarkerActions)
            marker.actions.push_back (*action);

    // The older form kept a marker's single action on the marker itself.
    if (marker.actions.empty() && element.hasAttribute ("action"))
        if (auto action = readAction (element))
            marker.actions.push_back (*action);

    Arrangement::normaliseMarkerActions (marker, true);
}

const juce::XmlElement* lastChildNamed (const juce::XmlElement& root, juce::StringRef name)
{
    const juce::XmlElement* found = nullptr;

    for (auto* child : root.getChildWithTagNameIterator (name))
        found = child;

    return found;
}

constexpr const char* parameterTag = "PARAM";
} // namespace

//==============================================================================
namespace
{
// The song's part of the document, added to the parameter tree's XML.
void writeSong (juce::XmlElement& xml, const SongRenderSnapshot& saved, const SavedValues& values)
{
    auto scenes = saved.scenes;
    auto liveScene = values.liveSettings;
    liveScene.cells = saved.liveCells;
    liveScene.ccLanes = saved.liveLanes;
    liveScene.ties = saved.liveTies;
    scenes[(size_t) saved.currentSceneIndex] = liveScene;

    // A previous load left the song inside the parameter tree.
    xml.deleteAllChildElementsWithTagName (scenesTag);
    xml.deleteAllChildElementsWithTagName (markersTag);

    writeRows (xml, saved.liveCells, saved.liveLanes, saved.liveTies);

    if (values.customScale != 0)
        xml.setAttribute ("customScale", values.customScale);
    else
        xml.removeAttribute ("customScale");

    xml.setAttribute ("currentSceneIndex", saved.currentSceneIndex);

    const auto freeHz = values.parameters.find (ParamIds::arpFreeHz);
    const auto songFreeHz = freeHz != values.parameters.end() ? freeHz->second : values.liveSettings.freeHz;
    auto* scenesXml = xml.createNewChildElement (scenesTag);

    for (int i = 0; i < sceneCount; ++i)
        writeScene (*scenesXml->createNewChildElement (sceneTag), i, scenes[(size_t) i], songFreeHz);

    auto* markersXml = xml.createNewChildElement (markersTag);

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        const auto& marker = saved.markers[(size_t) slot];

        if (! marker.used)
            continue;

        auto* markerXml = markersXml->createNewChildElement (markerTag);
        markerXml->setAttribute ("slot", slot);
        markerXml->setAttribute ("stepPos", marker.stepPos);

        for (const auto& action : marker.actions)
            writeAction (*markerXml->createNewChildElement (actionTag), action);
    }
}

// Every parameter's value in our own number text, so that a document read
// and written again keeps its bytes whatever JUCE's float formatting does.
void writeParameterValues (juce::XmlElement& tree, const std::map<juce::String, float>& values)
{
    for (auto* child : tree.getChildIterator())
    {
        if (! child->hasAttribute ("id"))
            continue;

        if (const auto value = values.find (child->getStringAttribute ("id")); value != values.end())
            child->setAttribute ("value", NumberText::formatFloat (value->second));
    }
}
} // namespace

SavedValues currentValues (const SongModel& song)
{
    SavedValues values;
    const auto& parameters = song.parameters();

    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (auto* raw = parameters.getRawParameterValue (ranged->paramID))
                values.parameters.emplace (ranged->paramID, raw->load());

    values.liveSettings = song.captureLiveSettings();
    values.customScale = song.customScale();
    return values;
}

std::shared_ptr<const SavedSong> copyForSaving (const SongModel& song)
{
    auto copy = std::make_shared<SavedSong>();
    const auto swapsBefore = song.settingsSwaps();
    copy->values = currentValues (song);
    captureRenderSnapshot (copy->song, song);
    copy->parameterTree = song.parameters().copyState().createXml();

    // A load on another thread may be setting the parameters meanwhile; its
    // own copy follows.
    if (swapsBefore == song.settingsSwaps() && swapsBefore % 2 == 0)
        copy->settingsSwaps = swapsBefore;

    return copy;
}

void write (const SavedSong& saved, const SongModel& song, juce::MemoryBlock& destData)
{
    if (saved.parameterTree == nullptr)
        return;

    // The parameters as they are now belong with the copy's song unless a
    // swap of the live scene's settings began or ended since it was taken.
    const auto swapsBefore = song.settingsSwaps();
    const auto now = currentValues (song);
    const auto stillCurrent = saved.settingsSwaps >= 0 && swapsBefore == saved.settingsSwaps
                              && song.settingsSwaps() == swapsBefore;
    const auto& values = stillCurrent ? now : saved.values;

    juce::XmlElement xml (*saved.parameterTree);
    writeParameterValues (xml, values.parameters);
    writeSong (xml, saved.song, values);
    juce::AudioProcessor::copyXmlToBinary (xml, destData);
}

void write (const SongModel& song, juce::MemoryBlock& destData)
{
    write (*copyForSaving (song), song, destData);
}

std::unique_ptr<LoadedState> parse (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters,
                                    const SceneSlots& baseScenes)
{
    auto xml = XmlBlob::read (data, sizeInBytes, rootTag);

    if (xml == nullptr)
        return {};

    auto loaded = std::make_unique<LoadedState>();

    // Live layer.
    loaded->live.cells = {};
    readCells (*xml, loaded->live.cells);
    readLanes (*xml, loaded->live.lanes);
    readTies (*xml, loaded->live.ties);

    // Scene slots; those the document does not name keep their content.
    loaded->scenes = baseScenes;

    for (auto& scene : loaded->scenes)
        scene.chordRowType = -1;

    if (auto* scenesXml = lastChildNamed (*xml, scenesTag))
    {
        for (auto* sceneXml : scenesXml->getChildWithTagNameIterator (sceneTag))
        {
            const auto index = intAttribute (*sceneXml, "idx", -1);

            if (juce::isPositiveAndBelow (index, sceneCount))
                readScene (*sceneXml, loaded->scenes[(size_t) index]);
        }
    }

    // Arrangement.
    if (auto* markersXml = lastChildNamed (*xml, markersTag))
    {
        for (auto* markerXml : markersXml->getChildWithTagNameIterator (markerTag))
        {
            const auto slot = intAttribute (*markerXml, "slot", -1);

            if (juce::isPositiveAndBelow (slot, markerSlotCount))
                readMarker (*markerXml, loaded->markers[(size_t) slot]);
        }
    }

    loaded->markers[0].used = true;
    loaded->markers[0].stepPos = 0;

    loaded->currentSceneIndex = juce::jlimit (0, sceneCount - 1, intAttribute (*xml, "currentSceneIndex", 0));
    loaded->customScale = intAttribute (*xml, "customScale", 0);

    // Parameters: a value that is not a number, or a parameter the document
    // does not know (it was saved before the parameter existed), takes the
    // default. The tree gets a child for each, as the parameter tree would.
    auto chordRowType = 0;

    for (auto* parameter : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        auto value = ranged->convertFrom0to1 (ranged->getDefaultValue());
        auto* child = xml->getChildByAttribute ("id", ranged->paramID);

        if (child == nullptr)
        {
            child = xml->createNewChildElement (parameterTag);
            child->setAttribute ("id", ranged->paramID);
        }
        else if (const auto number = NumberText::parseDecimal (child->getStringAttribute ("value")))
        {
            value = (float) *number;
        }

        child->setAttribute ("value", NumberText::formatFloat (value));
        loaded->values.emplace_back (ranged, value);

        if (ranged->paramID == ParamIds::arpChordRowType)
            chordRowType = juce::jlimit (0, 8, (int) value);
    }

    // Older documents kept the chord-row type only as a parameter.
    for (auto& scene : loaded->scenes)
        if (scene.chordRowType < 0)
            scene.chordRowType = chordRowType;

    loaded->parameterTree = std::move (xml);
    return loaded;
}

void applyParameters (const LoadedState& loaded, SongModel& song)
{
    // Before the scale parameter, which defines a custom scale where none is.
    song.setCustomScale (loaded.customScale);

    // Compared here rather than left to the parameter tree, which may take a
    // value close to the one held for the same and keep the old one.
    for (const auto& [parameter, value] : loaded.values)
    {
        const auto* raw = song.parameters().getRawParameterValue (parameter->paramID);

        if (raw == nullptr || std::not_equal_to<>() (raw->load(), value))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    if (songRateIsFree (song))
        song.rememberSyncedRate (loaded.scenes[(size_t) loaded.currentSceneIndex].syncedRate);

    song.setPlayingSceneOverride (-1);
}

void captureLoadedSnapshot (SongRenderSnapshot& target, const LoadedState& loaded, const SongModel& song)
{
    target.liveCells = loaded.live.cells;
    target.liveLanes = loaded.live.lanes;
    target.liveTies = loaded.live.ties;
    target.scenes = loaded.scenes;
    target.currentSceneIndex = loaded.currentSceneIndex;
    target.markers = loaded.markers;

    // The parameters hold the current scene's settings, as in the song.
    auto& current = target.scenes[(size_t) loaded.currentSceneIndex];
    current = song.captureLiveSettings();
    current.cells = loaded.live.cells;
    current.ccLanes = loaded.live.lanes;
    current.ties = loaded.live.ties;
}

void adopt (const LoadedState& loaded, SongModel& song)
{
    const ScopedModelPush push (song);

    // The tree takes the values the parameters hold, so that replacing it
    // moves none of them and nobody is told.
    auto& parameters = song.parameters();
    juce::XmlElement tree (*loaded.parameterTree);

    for (auto* child : tree.getChildIterator())
        if (const auto* raw = parameters.getRawParameterValue (child->getStringAttribute ("id")))
            child->setAttribute ("value", NumberText::formatFloat (raw->load()));

    parameters.replaceState (juce::ValueTree::fromXml (tree));
    song.adoptLoadedSong (loaded.scenes, loaded.markers, loaded.live, loaded.currentSceneIndex);
}

bool read (SongModel& song, const void* data, int sizeInBytes)
{
    const auto loaded = parse (data, sizeInBytes, song.parameters(), song.scenes());

    if (loaded == nullptr)
        return false;

    const ScopedModelPush push (song);
    song.beginSettingsSwap();
    applyParameters (*loaded, song);
    song.endSettingsSwap();
    adopt (*loaded, song);
    return true;
}
} // namespace PluginState
