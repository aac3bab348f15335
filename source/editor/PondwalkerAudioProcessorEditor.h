#pragma once

#include "editor/EditorServices.h"
#include "editor/LayoutMode.h"
#include "editor/MainView.h"
#include "editor/ScaledSizeConstrainer.h"
#include "editor/theme/PwkLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PondwalkerAudioProcessor;
class InlineDialog;

// The plug-in window: lays the interface out once at its logical size and
// shows it uniformly scaled to the window, centred. Owns the look and feel,
// the undo shortcuts and the inline dialogs. The one editor class that knows
// the processor. Message thread.
class PondwalkerAudioProcessorEditor final : public juce::AudioProcessorEditor, public EditorServices
{
public:
    static constexpr int baseWidth = 828;
    static constexpr int compactHeight = 750;
    static constexpr int expandedHeight = 830;
    static constexpr int mainViewWidth = 804;

    explicit PondwalkerAudioProcessorEditor (PondwalkerAudioProcessor& processor);
    ~PondwalkerAudioProcessorEditor() override;

    EditorContext& context() noexcept override;
    ParameterWatcher& parameterWatcher() noexcept override { return mainView.getParameterWatcher(); }
    using EditorServices::postMessage;
    void postMessage (const juce::String& text, const juce::String& key) override;
    InlineDialog& showInlineDialog (const juce::String& title, const juce::String& message) override;
    void undo() override;
    void redo() override;

    // A touch screen's layout: the window becomes the screen. Set once, by
    // the standalone app as it starts.
    void setLayoutMode (const LayoutMode& mode);
    const LayoutMode& getLayoutMode() const noexcept { return layoutMode; }

    // Gives the look and feel the palette of the `theme` parameter and
    // reapplies it to every screen.
    void applyTheme();

    void positionInlineDialog (InlineDialog& dialog);
    bool hasOpenDialog() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;

    MainView& getMainView() noexcept { return mainView; }
    int getBaseHeight() const noexcept { return baseHeight; }
    juce::AffineTransform getLayoutTransform() const noexcept { return layoutTransform; }
    PwkLookAndFeel& getPwkLookAndFeel() noexcept { return lookAndFeel; }

private:
    static constexpr double initialScale = 0.95;

    // shownBaseHeight: the logical height the window's size now shows.
    void updateEditorSize (bool keepScale, int shownBaseHeight);
    bool sizeIsScaled (double scale, int logicalHeight) const;
    void followExpanded();
    void keepInfoBarClearOfTheResizeCorner();

    PondwalkerAudioProcessor& pondwalker;
    ScaledSizeConstrainer sizeLimits;
    LayoutMode layoutMode;
    juce::AffineTransform layoutTransform;
    int baseHeight = compactHeight;
    double windowScale = initialScale;
    PwkLookAndFeel lookAndFeel;
    MainView mainView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PondwalkerAudioProcessorEditor)
};
