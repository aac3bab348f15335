#pragma once

#include "editor/LayoutMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PondwalkerAudioProcessorEditor;

// Lays the editor out for a touch screen inside the window that holds it,
// so the whole window, its frame and title bar included, is the screen, and
// puts the window at the screen's origin: nothing lies out of a finger's
// reach. The window holds the editor as its content.
void placeOnTouchScreen (juce::ResizableWindow& window, PondwalkerAudioProcessorEditor& editor, const LayoutMode& mode);
