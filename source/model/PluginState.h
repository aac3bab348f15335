#pragma once

#include "model/SongModel.h"
#include "model/SongRenderSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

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
// Message thread: writes the whole patch. The current scene's slot is
// written from the live layer; the song's slots are left as they are.
void write (const SongModel& song, juce::MemoryBlock& destData);

// What a save reads of the song and the parameter tree beyond the
// parameters' values, copied on the message thread.
struct SavedSong
{
    SongRenderSnapshot song;
    std::unique_ptr<juce::XmlElement> parameterTree; // as the tree writes itself
};

// Message thread: a copy of everything write() reads but the parameter
// values and the song's atomics.
std::shared_ptr<const SavedSong> copyForSaving (const SongModel& song);

// Any thread: the parameter values a document holds, by ID (those that are
// numbers), read without touching the song or the parameter tree; nothing
// when the data is not one whole document with the given root, which
// read() would refuse too.
std::optional<std::vector<std::pair<juce::String, float>>> parameterValues (const void* data, int sizeInBytes,
                                                                            juce::StringRef rootTag);

// Any thread: writes the patch of a copy, with the parameters' current
// values and the song's atomics; the same bytes as write() gives while
// nothing changed since the copy.
void write (const SavedSong& saved, const SongModel& song, juce::MemoryBlock& destData);

// Replaces the whole patch with a saved one. Returns false, and changes
// nothing, unless the data starts with a whole "PARAMS" document that fits
// in sizeInBytes; missing or malformed parts of a document take their
// defaults. sizeInBytes is not trusted to be the document's size: bytes
// after the document are ignored.
bool read (SongModel& song, const void* data, int sizeInBytes);
} // namespace PluginState
