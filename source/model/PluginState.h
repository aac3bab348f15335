#pragma once

#include "model/SongModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in state a host keeps in its project: the parameter tree as XML
// with the song added to its root (live rows, custom scale, current scene)
// and two children, "Scenes" and "Markers", wrapped as a binary XML blob.
// Called from the host's state calls, normally on the message thread.
namespace PluginState
{
// Writes the whole patch. The current scene is taken from the live layer;
// the slots themselves are left as they are.
void write (const SongModel& song, juce::MemoryBlock& destData);

// Replaces the whole patch with a saved one. Returns false, and changes
// nothing, unless the data starts with a whole "PARAMS" document that fits
// in sizeInBytes; missing or malformed parts of a document take their
// defaults. sizeInBytes is not trusted to be the document's size: bytes
// after the document are ignored.
bool read (SongModel& song, const void* data, int sizeInBytes);
} // namespace PluginState
