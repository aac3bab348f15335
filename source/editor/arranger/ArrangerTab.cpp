#include "editor/arranger/ArrangerTab.h"

#include "editor/EditorServices.h"
#include "editor/arranger/MarkerEdits.h"
#include "editor/theme/Card.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"
#include "model/ParameterIds.h"

ArrangerTab::ArrangerTab (EditorServices& servicesToUse)
    : services (servicesToUse), rollView (servicesToUse), markerEditor (servicesToUse)
{
    addAndMakeVisible (rollView);
    addAndMakeVisible (markerEditor);

    auto& song = services.context().song;

    rollView.onLengthChanged = [this] {
        markerEditor.rebuild();
        resized();
    };

    arrangerAttachment = std::make_unique<ParameterBinding> (
        services.parameterWatcher(), *services.context().parameters.getParameter (ParamIds::arpArrangerEnabled),
        [this] (float value) { arrangerSwitched (value > 0.5f); });
    arrangerWasOn = song.parameterIndex (ParamIds::arpArrangerEnabled) == 0;
    arrangerAttachment->showCurrentValue();
}

ArrangerTab::~ArrangerTab() = default;

void ArrangerTab::tick()
{
    rollView.tick();
    markerEditor.tick();
}

void ArrangerTab::arrangerSwitched (bool on)
{
    if (on == arrangerWasOn)
        return;

    arrangerWasOn = on;
    rollView.setArrangerControlsEnabled (on);
    markerEditor.setEnabled (on);
    rollView.resized();
    rollView.repaint();
}

void ArrangerTab::applyTheme()
{
    rollView.getLengthStepper().applyTheme();
    markerEditor.applyTheme();
    repaint();
}

void ArrangerTab::paint (juce::Graphics& g)
{
    const auto& palette = ThemePalette::of (*this);
    g.fillAll (palette.background);

    const auto roll = rollView.getBounds().toFloat();
    const juce::Rectangle<float> panels[] = {
        roll.withHeight ((float) rollView.getToolbarHeight()),
        roll.withTrimmedTop ((float) rollView.getRollPanelTop()),
        markerEditor.getBounds().toFloat(),
    };

    for (const auto& panel : panels)
    {
        if (panel.isEmpty())
            continue;

        paintCard (g, panel.reduced (0.5f), palette);
    }
}

void ArrangerTab::resized()
{
    auto content = getLocalBounds().withTrimmedLeft (8).withTrimmedRight (8).withTrimmedTop (8);
    const auto h = getHeight();
    // A narrow roll's toolbar takes a second row; a tall page, a tablet's,
    // gives the roll two fifths of its height.
    const auto tallest = juce::jmax (getWidth() < Metrics::narrowWidth ? 334 : 292, h * 2 / 5);
    const auto rollHeight = juce::jmin (juce::jlimit (0, tallest, h - 98), h - 8);

    rollView.setBounds (content.removeFromTop (juce::jmax (0, rollHeight)));
    content.removeFromTop (10);
    markerEditor.setBounds (content);
}
