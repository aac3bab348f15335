#include "editor/PondwalkerAudioProcessorEditor.h"

#include "editor/widgets/InlineDialog.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <cmath>

namespace
{
// Half to even, whatever rounding mode the host left the thread in (a mode
// towards zero would open the window at 786 x 712).
int roundHalfEven (double value)
{
    const auto below = std::floor (value);
    const auto fraction = value - below;
    const auto belowIsOdd = std::abs (std::fmod (below, 2.0)) > 0.5;
    const auto up = fraction > 0.5 || (fraction >= 0.5 && belowIsOdd);
    return (int) below + (up ? 1 : 0);
}

int heightFor (bool complexShown)
{
    return complexShown ? PondwalkerAudioProcessorEditor::expandedHeight
                        : PondwalkerAudioProcessorEditor::compactHeight;
}
} // namespace

PondwalkerAudioProcessorEditor::PondwalkerAudioProcessorEditor (PondwalkerAudioProcessor& p)
    : juce::AudioProcessorEditor (p), pondwalker (p), mainView (*this)
{
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (mainView);
    setWantsKeyboardFocus (true);
    setResizable (true, true);

    baseHeight = heightFor (context().song.boolValue (ParamIds::arpComplex));
    updateEditorSize (false, baseHeight);

    // The processor's preview follows the window's edits within a frame.
    mainView.onTick = [this] { pondwalker.refreshPreview(); };

    auto& watcher = mainView.getParameterWatcher();
    watcher.watch (ParamIds::arpComplex, *this, [this] { followExpanded(); });
    watcher.watch (ParamIds::theme, *this, [this] {
        if (&ThemePalette::forThemeIndex (context().song.intValue (ParamIds::theme)) != &lookAndFeel.getPalette())
            applyTheme();
    });

    applyTheme();
}

PondwalkerAudioProcessorEditor::~PondwalkerAudioProcessorEditor()
{
    // A component does not delete its children, so dialogs still open are freed here. Counting
    // down keeps the index valid as each deleted dialog leaves the child list.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* dialog = dynamic_cast<InlineDialog*> (getChildComponent (i)))
            delete dialog;

    // lookAndFeel is a member and dies before the base class does, so the component must let go of
    // it first.
    setLookAndFeel (nullptr);
}

EditorContext& PondwalkerAudioProcessorEditor::context() noexcept { return pondwalker.getEditorContext(); }

void PondwalkerAudioProcessorEditor::postMessage (const juce::String& text, const juce::String& key)
{
    mainView.postMessage (text, key);
}

InlineDialog& PondwalkerAudioProcessorEditor::showInlineDialog (const juce::String& title, const juce::String& message)
{
    // Owned by the component tree until its result callback closes it.
    auto* dialog = new InlineDialog (title, message);
    addAndMakeVisible (dialog);
    dialog->toFront (true);
    positionInlineDialog (*dialog);
    return *dialog;
}

void PondwalkerAudioProcessorEditor::undo() { mainView.undo(); }

void PondwalkerAudioProcessorEditor::redo() { mainView.redo(); }

void PondwalkerAudioProcessorEditor::applyTheme()
{
    // The palette goes in first: the notifications and repaints below read their colours from it.
    lookAndFeel.applyPalette (ThemePalette::forThemeIndex (context().song.intValue (ParamIds::theme)));
    // Stock widgets copy some colours from the look and feel when told of a change.
    sendLookAndFeelChange();
    mainView.applyTheme();
    repaint();
}

void PondwalkerAudioProcessorEditor::positionInlineDialog (InlineDialog& dialog)
{
    // The window's area in logical units, so that after the transform the dialog covers the whole
    // window, margins included. A 414 x 375 window at scale 0.5 gives 828 x 750.
    const auto area = getLocalBounds().toFloat().transformedBy (layoutTransform.inverted()).getSmallestIntegerContainer();
    dialog.setMaxCardWidth (mainViewWidth);
    dialog.setTransform ({});
    dialog.setBounds (area);
    dialog.setTransform (layoutTransform);
}

bool PondwalkerAudioProcessorEditor::hasOpenDialog() const
{
    for (auto* child : getChildren())
        if (dynamic_cast<InlineDialog*> (child) != nullptr)
            return true;

    return false;
}

void PondwalkerAudioProcessorEditor::setLayoutMode (const LayoutMode& mode)
{
    layoutMode = mode;
    // The screen's size is fixed: no corner to drag.
    setResizable (! mode.isTouch(), ! mode.isTouch());
    mainView.setLayoutMode (mode);
    updateEditorSize (false, baseHeight);
}

void PondwalkerAudioProcessorEditor::updateEditorSize (bool keepScale, int shownBaseHeight)
{
    if (layoutMode.isTouch())
    {
        // The screen's size, whatever the rows shown.
        sizeLimits.setBaseSize (layoutMode.screenWidth, layoutMode.screenHeight);
        sizeLimits.setSizeLimits (layoutMode.screenWidth, layoutMode.screenHeight, layoutMode.screenWidth, layoutMode.screenHeight);
        setSize (layoutMode.screenWidth, layoutMode.screenHeight);
        resized();
        return;
    }

    sizeLimits.setBaseSize (baseWidth, baseHeight);
    setConstrainer (&sizeLimits);

    // The scale the window was last given, while its size is still that
    // scale rounded: 787 wide is 0.95, not 787 / 828, so the height toggles
    // between 712 and 788 without drifting.
    if (! keepScale || getWidth() < 1)
        windowScale = initialScale;
    else if (! sizeIsScaled (windowScale, shownBaseHeight))
        windowScale = getWidth() / (double) baseWidth;

    setSize (roundHalfEven (baseWidth * windowScale), roundHalfEven (baseHeight * windowScale));
    sizeLimits.keepProportionsOf (getWidth(), getHeight());
}

bool PondwalkerAudioProcessorEditor::sizeIsScaled (double scale, int logicalHeight) const
{
    return roundHalfEven (baseWidth * scale) == getWidth() && roundHalfEven (logicalHeight * scale) == getHeight();
}

void PondwalkerAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::of (*this).background);
}

void PondwalkerAudioProcessorEditor::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // A touch screen's view is narrow; its tab page scrolls to the full width.
    const auto viewWidth = layoutMode.isTouch() ? layoutMode.touchViewWidth() : mainViewWidth;
    const auto logicalWidth = viewWidth + baseWidth - mainViewWidth;
    const auto scale = layoutMode.isTouch() ? width / (float) logicalWidth
                                            : juce::jmin (height / (float) baseHeight, width / (float) logicalWidth);
    // On a touch screen the view reaches the screen's bottom.
    const auto viewHeight = layoutMode.isTouch() ? juce::jmax (baseHeight, (int) (height / scale)) : baseHeight;

    mainView.setBounds (12, 0, viewWidth, viewHeight);
    layoutTransform = juce::AffineTransform::scale (scale).translated (
        juce::jmax (0.0f, (width - (float) logicalWidth * scale) / 2.0f),
        juce::jmax (0.0f, (height - (float) viewHeight * scale) / 2.0f));
    mainView.setTransform (layoutTransform);
    keepInfoBarClearOfTheResizeCorner();

    for (auto* child : getChildren())
        if (auto* dialog = dynamic_cast<InlineDialog*> (child))
            positionInlineDialog (*dialog);
}

void PondwalkerAudioProcessorEditor::keepInfoBarClearOfTheResizeCorner()
{
    auto& infoBar = mainView.getInfoBar();

    if (resizableCorner == nullptr)
    {
        infoBar.setRightRoom (0);
        return;
    }

    // The corner's left edge, a few pixels before it, in the bar's units.
    // JUCE places the corner after this pass, always this size.
    constexpr float cornerPixels = 18.0f, gapPixels = 4.0f;
    const auto cornerLeft = infoBar.getLocalPoint (this, juce::Point<float> ((float) getWidth() - cornerPixels - gapPixels, 0.0f)).x;
    constexpr int cardMargin = 8;
    infoBar.setRightRoom (juce::roundToInt (std::ceil ((float) infoBar.getWidth() - cardMargin - cornerLeft)));
}

bool PondwalkerAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    // Returning false leaves the key for other handlers.
    if (! mods.isCommandDown() || mods.isAltDown())
        return false;

    const auto code = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode());
    const auto isUndo = code == 'z' && ! mods.isShiftDown();
    // Redo answers to command-shift-Z and command-Y; command-shift-Y is neither.
    const auto isRedo = (code == 'z' && mods.isShiftDown()) || (code == 'y' && ! mods.isShiftDown());

    if (! isUndo && ! isRedo)
        return false;

    // A panel or dialog holds the user's attention: the shortcut is used up.
    if (mainView.hasOpenPanel() || hasOpenDialog())
        return true;

    if (isUndo)
        undo();
    else
        redo();

    return true;
}

void PondwalkerAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // Only a click on the editor's own surface, outside the main view, counts as clicking away
    // from a panel.
    if (event.eventComponent == this)
    {
        mainView.closeScaleEditor();
        mainView.closePresetPanel (-1);
    }
}

void PondwalkerAudioProcessorEditor::followExpanded()
{
    const auto wanted = heightFor (context().song.boolValue (ParamIds::arpComplex));

    if (wanted == baseHeight)
        return;

    const auto shown = baseHeight;
    baseHeight = wanted;
    updateEditorSize (true, shown);
}
