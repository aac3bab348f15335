#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorServices;

// The undo and redo arrows; enabled while the edit history has a step to
// take back or bring back (checked on each pass of the window's timer).
class UndoRedoButtons final : public juce::Component
{
public:
    class ArrowButton final : public juce::Button
    {
    public:
        explicit ArrowButton (bool isUndoArrow);

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const bool isUndo;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton)
    };

    explicit UndoRedoButtons (EditorServices& services);

    void refreshEnablement();
    void resized() override;

    ArrowButton& getUndoButton() noexcept { return undoButton; }
    ArrowButton& getRedoButton() noexcept { return redoButton; }

private:
    EditorServices& services;
    ArrowButton undoButton { true }, redoButton { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoButtons)
};
