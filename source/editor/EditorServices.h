#pragma once

#include "editor/EditorContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

class InlineDialog;
class ParameterWatcher;

// What every screen of the window reaches the rest through: the processor's
// editor context, the window's parameter watcher, the one feedback path and
// the window's modal dialogs.
// Message thread.
class EditorServices
{
public:
    virtual ~EditorServices() = default;

    virtual EditorContext& context() noexcept = 0;

    // The window's one watcher, which every control bound to a parameter
    // follows it through. Exists before any screen is built.
    virtual ParameterWatcher& parameterWatcher() noexcept = 0;

    // The one path every edit reports through: shows the message and the
    // description of key in the info bar and announces it to the edit
    // history as the edit's label; quiet while the model pushes values itself.
    virtual void postMessage (const juce::String& text, const juce::String& key) = 0;
    void postMessage (const juce::String& text) { postMessage (text, {}); }

    // A modal card over the whole window, in front of everything; the caller
    // adds fields and buttons and sets the result callback.
    virtual InlineDialog& showInlineDialog (const juce::String& title, const juce::String& message) = 0;

    virtual void undo() = 0;
    virtual void redo() = 0;
};
