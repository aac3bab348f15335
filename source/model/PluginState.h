#pragma once

#include "model/SongModel.h"
#include "model/SongRenderSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The plug-in state a host keeps in its project: the parameter tree as XML
// with the song added to its root (live rows, custom scale, current scene)
// and two children, "Scenes" and "Markers", wrapped as a binary XML blob.
// Called from the host's state calls.
namespace PluginState
{
// The root of every document; matched exactly.
constexpr const char* rootTag = "PARAMS";

// What a save writes beyond the song: the parameters' plain values by ID,
// the live scene's settings and the custom scale, as they were together.
struct SavedValues
{
    std::map<juce::String, float> parameters;
    Scene liveSettings;
    int customScale = 0;
};

// Any thread: the values as they are now.
SavedValues currentValues (const SongModel& song);

// An immutable copy of everything a save writes, which a save on any thread
// serialises without touching the song.
struct SavedSong
{
    SongRenderSnapshot song;
    std::unique_ptr<juce::XmlElement> parameterTree; // the document's root, with every parameter's child
    SavedValues values;
    int settingsSwaps = -1; // the song's count when the values were taken; -1: never current
};

// Message thread: a copy of the song and the parameter tree as they are.
std::shared_ptr<const SavedSong> copyForSaving (const SongModel& song);

// Any thread: writes the copy's song with the parameters' current values,
// or with the copy's own values when the live scene's settings have been
// swapped since it was taken (the copy then still holds the old grid).
void write (const SavedSong& saved, const SongModel& song, juce::MemoryBlock& destData);

// Message thread: writes the whole patch as it is.
void write (const SongModel& song, juce::MemoryBlock& destData);

// A document read on the thread that loads it, into values of its own.
struct LoadedState
{
    std::unique_ptr<juce::XmlElement> parameterTree; // with every parameter's child
    std::vector<std::pair<juce::RangedAudioParameter*, float>> values; // every parameter's plain value
    LiveLayer live;
    SceneSlots scenes;
    Markers markers = defaultMarkers();
    int currentSceneIndex = 0;
    int customScale = 0;
};

// Any thread: the document in the data, or nothing unless the data starts
// with one whole "PARAMS" document that fits in sizeInBytes (bytes after it
// are ignored). Missing or malformed parts take their defaults, a parameter
// value that is not a number among them; scene slots the document does not
// name keep those of baseScenes. Reads only the parameters' ranges.
std::unique_ptr<LoadedState> parse (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters,
                                    const SceneSlots& baseScenes);

// The calling thread: every parameter takes its loaded value exactly (the
// thread that loads is the one that tells the host), and the custom scale,
// the synced rate and the forced scene follow the document.
void applyParameters (const LoadedState& loaded, SongModel& song);

// Any thread, after applyParameters: the song as renders and saves read it.
void captureLoadedSnapshot (SongRenderSnapshot& target, const LoadedState& loaded, const SongModel& song);

// Message thread, after applyParameters: the song takes the loaded slots,
// markers and live layer, and the parameter tree the document's, without
// moving a parameter, so nothing here calls into the host.
void adopt (const LoadedState& loaded, SongModel& song);

// Message thread: parse, applyParameters and adopt in one. Returns false,
// and changes nothing, when parse refuses the data.
bool read (SongModel& song, const void* data, int sizeInBytes);
} // namespace PluginState
