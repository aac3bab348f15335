#pragma once

#include "model/SongSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;
class MainView;

// The state every picture starts from: the song, the preset the header
// names and the info bar's message when the pass begins.
struct CleanState
{
    SongSnapshot song;
    int presetItem = 0;
    juce::String message;
};

// What a screenshot shot reaches to put the window in its state.
struct ShotStage
{
    EditorServices& services;
    MainView& view;
    // The window the shot is taken of.
    juce::Component& window;

    void selectTab (const juce::String& name) const;
    // Loads a preset of the library and names it in the header, as picking
    // it in the preset box does, without the box's message in the info bar.
    void loadPreset (const juce::String& id) const;
    // Closes every inline dialog and open popup menu.
    void closeOverlays() const;

    CleanState captureCleanState() const;
    // Back to that state: no panel, dialog or menu open, the Arp tab in
    // front, the song, the header's preset and the message as they were.
    void returnTo (const CleanState& clean) const;
    // What a picture shows: the preset, root, scale, the Expanded and Tie
    // Notes settings, the front tab and the info bar's text.
    juce::var describe() const;
};

// One screen of the screenshot pass: the PNG's stem, what puts the window in
// that state and what undoes it. The pass shoots each in both themes at
// 100 % and 150 %.
struct ScreenshotShot
{
    juce::String name;
    std::function<void (ShotStage&)> prepare;
    std::function<void (ShotStage&)> cleanup = {};
    // Time for asynchronous layout, popups and timers before the picture.
    int settleMs = 200;
};
