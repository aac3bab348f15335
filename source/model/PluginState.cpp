#include "model/PluginState.h"

#include "model/Arrangement.h"
#include "model/ParameterIds.h"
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

void writeScene (juce::XmlElement& element, int index, const Scene& scene, double freeHz)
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
    element.setAttribute ("freeHz", freeHz);
    element.setAttribute ("octaves", scene.octaves);
    element.setAttribute ("gate", (double) scene.gate);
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

// The parameters this document says nothing about; they are reset to their
// defaults after the tree is replaced, so a state saved before a parameter
// existed loads with that parameter at its default.
juce::Array<juce::RangedAudioParameter*> parametersMissingFrom (const juce::XmlElement& root,
                                                               juce::AudioProcessorValueTreeState& params)
{
    juce::Array<juce::RangedAudioParameter*> missing;

    for (auto* parameter : params.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (root.getChildByAttribute ("id", ranged->paramID) == nullptr)
                missing.add (ranged);

    return missing;
}

// A value that is not a finite number would reach the parameter as NaN and
// stay there; without the attribute the tree hands the parameter its default.
void dropNonFiniteParameterValues (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->hasAttribute ("id") && child->hasAttribute ("value")
            && ! std::isfinite (child->getStringAttribute ("value").getDoubleValue()))
            child->removeAttribute ("value");
}
} // namespace

//==============================================================================
namespace
{
// The song's part of the document, added to the parameter tree's XML.
void writeSong (juce::XmlElement& xml, const SongRenderSnapshot& saved, const SongModel& song)
{
    auto scenes = saved.scenes;
    auto liveScene = song.captureLiveSettings();
    liveScene.cells = saved.liveCells;
    liveScene.ccLanes = saved.liveLanes;
    liveScene.ties = saved.liveTies;
    scenes[(size_t) saved.currentSceneIndex] = liveScene;

    // A previous load left the song inside the parameter tree.
    xml.deleteAllChildElementsWithTagName (scenesTag);
    xml.deleteAllChildElementsWithTagName (markersTag);

    writeRows (xml, saved.liveCells, saved.liveLanes, saved.liveTies);

    if (const auto mask = song.customScale(); mask != 0)
        xml.setAttribute ("customScale", mask);
    else
        xml.removeAttribute ("customScale");

    xml.setAttribute ("currentSceneIndex", saved.currentSceneIndex);

    const auto freeHz = (double) song.plainValue (ParamIds::arpFreeHz);
    auto* scenesXml = xml.createNewChildElement (scenesTag);

    for (int i = 0; i < sceneCount; ++i)
        writeScene (*scenesXml->createNewChildElement (sceneTag), i, scenes[(size_t) i], freeHz);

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

// A parameter moved since the tree was copied (by the host, from any
// thread) is written with the value it has now, as the tree would write it.
void writeCurrentParameterValues (juce::XmlElement& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    for (auto* child : tree.getChildIterator())
    {
        if (! child->hasAttribute ("id"))
            continue;

        if (auto* value = parameters.getRawParameterValue (child->getStringAttribute ("id")))
        {
            const auto now = value->load();

            if (! child->hasAttribute ("value") || std::not_equal_to<>() ((float) child->getDoubleAttribute ("value"), now))
                child->setAttribute ("value", (double) now);
        }
    }
}
} // namespace

void write (const SongModel& song, juce::MemoryBlock& destData)
{
    auto xml = song.parameters().copyState().createXml();

    if (xml == nullptr)
        return;

    const auto saved = std::make_unique<SongRenderSnapshot>();
    captureRenderSnapshot (*saved, song);
    writeSong (*xml, *saved, song);
    juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

std::shared_ptr<const SavedSong> copyForSaving (const SongModel& song)
{
    auto copy = std::make_shared<SavedSong>();
    captureRenderSnapshot (copy->song, song);
    copy->parameterTree = song.parameters().copyState().createXml();
    return copy;
}

std::optional<std::vector<std::pair<juce::String, float>>> parameterValues (const void* data, int sizeInBytes,
                                                                            juce::StringRef rootTag)
{
    const auto xml = XmlBlob::read (data, sizeInBytes, rootTag);

    if (xml == nullptr)
        return std::nullopt;

    std::vector<std::pair<juce::String, float>> values;

    for (const auto* child : xml->getChildIterator())
    {
        if (! child->hasAttribute ("id") || ! child->hasAttribute ("value"))
            continue;

        if (const auto value = child->getStringAttribute ("value").getDoubleValue(); std::isfinite (value))
            values.emplace_back (child->getStringAttribute ("id"), (float) value);
    }

    return values;
}

void write (const SavedSong& saved, const SongModel& song, juce::MemoryBlock& destData)
{
    if (saved.parameterTree == nullptr)
        return;

    juce::XmlElement xml (*saved.parameterTree);
    writeCurrentParameterValues (xml, song.parameters());
    writeSong (xml, saved.song, song);
    juce::AudioProcessor::copyXmlToBinary (xml, destData);
}

bool read (SongModel& song, const void* data, int sizeInBytes)
{
    auto xml = XmlBlob::read (data, sizeInBytes, song.parameters().state.getType().toString());

    if (xml == nullptr)
        return false;

    // Live layer.
    LiveLayer live;
    live.cells = {};
    readCells (*xml, live.cells);
    readLanes (*xml, live.lanes);
    readTies (*xml, live.ties);

    // Scene slots; those the document does not name keep their content.
    auto scenes = song.scenes();

    for (auto& scene : scenes)
        scene.chordRowType = -1;

    if (auto* scenesXml = lastChildNamed (*xml, scenesTag))
    {
        for (auto* sceneXml : scenesXml->getChildWithTagNameIterator (sceneTag))
        {
            const auto index = intAttribute (*sceneXml, "idx", -1);

            if (juce::isPositiveAndBelow (index, sceneCount))
                readScene (*sceneXml, scenes[(size_t) index]);
        }
    }

    // Arrangement.
    auto markers = defaultMarkers();

    if (auto* markersXml = lastChildNamed (*xml, markersTag))
    {
        for (auto* markerXml : markersXml->getChildWithTagNameIterator (markerTag))
        {
            const auto slot = intAttribute (*markerXml, "slot", -1);

            if (juce::isPositiveAndBelow (slot, markerSlotCount))
                readMarker (*markerXml, markers[(size_t) slot]);
        }
    }

    markers[0].used = true;
    markers[0].stepPos = 0;

    const auto currentIndex = intAttribute (*xml, "currentSceneIndex", 0);
    song.beginQuietHostMoves();
    song.setCustomScale (intAttribute (*xml, "customScale", 0));

    // Parameters: the song attributes and children ride along inside the
    // tree, which is why write() removes the old children first.
    auto& parameters = song.parameters();
    const auto missing = parametersMissingFrom (*xml, parameters);
    dropNonFiniteParameterValues (*xml);
    parameters.replaceState (juce::ValueTree::fromXml (*xml));

    for (auto* parameter : missing)
        if (std::not_equal_to<>() (parameter->getValue(), parameter->getDefaultValue()))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

    // Older documents kept the chord-row type only as a parameter.
    const auto chordRowType = juce::jlimit (0, 8, song.intValue (ParamIds::arpChordRowType));

    for (auto& scene : scenes)
        if (scene.chordRowType < 0)
            scene.chordRowType = chordRowType;

    song.restoreSavedSong (scenes, markers, live, currentIndex);
    return true;
}
} // namespace PluginState
