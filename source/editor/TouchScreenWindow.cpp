#include "editor/TouchScreenWindow.h"

#include "editor/PondwalkerAudioProcessorEditor.h"

void placeOnTouchScreen (juce::ResizableWindow& window, PondwalkerAudioProcessorEditor& editor, const LayoutMode& mode)
{
    auto frame = window.getContentComponentBorder();

    // A frame the window manager draws, once it has told its size.
    if (auto* peer = window.getPeer())
        if (const auto managerFrame = peer->getFrameSizeIfPresent())
            frame = frame.addedTo (*managerFrame);

    // Whatever lies between the window's content and the editor (a notice
    // bar above it) is part of the frame too.
    if (auto* content = window.getContentComponent(); content != nullptr && content != &editor)
        frame = frame.addedTo (juce::BorderSize<int> (editor.getY(), editor.getX(), content->getHeight() - editor.getBottom(),
                                                      content->getWidth() - editor.getRight()));

    auto inside = mode;
    inside.screenWidth = mode.screenWidth - frame.getLeftAndRight();
    inside.screenHeight = mode.screenHeight - frame.getTopAndBottom();
    editor.setLayoutMode (inside);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto origin = display != nullptr ? display->userArea.getTopLeft() : juce::Point<int>();
    window.setBounds (origin.x, origin.y, mode.screenWidth, mode.screenHeight);
}
