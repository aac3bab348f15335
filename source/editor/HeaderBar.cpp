#include "editor/HeaderBar.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/theme/Card.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "engine/ArrangerWalk.h"
#include "model/ParameterIds.h"

#include <algorithm>
#include <vector>

namespace
{
juce::String valueKey (const juce::String& parameterId, const juce::String& choiceName)
{
    return parameterId + "." + choiceName.toLowerCase().replaceCharacter (' ', '-');
}

juce::String playingText (const PitchList& chord)
{
    if (chord.size() == 0)
        return {};

    juce::StringArray names;

    for (int i = 0; i < chord.size(); ++i)
        names.add (juce::MidiMessage::getMidiNoteName (chord[i], true, true, 4));

    return "Playing: " + names.joinIntoString (" ");
}
} // namespace

HeaderBar::HeaderBar (EditorServices& editorServices, PresetControls::ShowMessage showMessage)
    : presets (editorServices, std::move (showMessage)), services (editorServices), rootAttachment (services.parameterWatcher(), ParamIds::root, rootMenu, [this] (int, int) { postRootChoice(); }), scaleAttachment (services.parameterWatcher(), ParamIds::scale, scaleMenu, [this] (int, int) { postScaleChoice(); })
{
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setFont (PwkLookAndFeel::uiFont (Metrics::textHeight, juce::Font::bold));
    // Note names read wrong squeezed: a long chord takes a smaller font or
    // a second line instead.
    statusLabel.setMinimumHorizontalScale (1.0f);
    // A long chord is drawn a little smaller; beside the standalone app's
    // Play button, where that is not enough, on two lines of the smaller
    // font the header just has room for.
    statusLabel.setBorderSize ({ 3, 5, 3, 5 });
    statusLabel.setTitle ("Playing notes");
    rootLabel.setJustificationType (juce::Justification::centredRight);
    scaleLabel.setJustificationType (juce::Justification::centredRight);

    rootMenu.setTitle ("Root");
    rootMenu.setHelpText (describe ("root"));
    scaleMenu.setTitle ("Scale");

    scaleMenu.isActionItem = [] (int id) { return id == editScaleItemId; };
    scaleMenu.addExtraItems = [] (juce::PopupMenu& menu) {
        menu.addSeparator();
        menu.addItem (editScaleItemId, "Edit scale...");
    };
    scaleMenu.onItemPicked = [this] (int id) { handleScalePick (id); };

    for (auto* component : std::initializer_list<juce::Component*> { &statusLabel, &rootLabel, &rootMenu,
                                                                     &scaleLabel, &scaleMenu })
        addAndMakeVisible (*component);

    presets.addTo (*this);

    if (services.context().standalone != nullptr)
    {
        playButton = std::make_unique<juce::TextButton> (services.context().standalone->isPlaying() ? "Stop" : "Play");
        playButton->setClickingTogglesState (true);
        playButton->setToggleState (services.context().standalone->isPlaying(), juce::dontSendNotification);
        playButton->setTitle ("Play");
        playButton->setHelpText (describe ("action.play"));
        playButton->onClick = [this] { togglePlay(); };
        addAndMakeVisible (*playButton);
    }

    applyTheme();
}

HeaderBar::~HeaderBar() = default;

void HeaderBar::postRootChoice()
{
    const auto text = rootMenu.getText();
    services.postMessage ("Root: " + text, text == "Off" ? "root.off" : "root");
}

void HeaderBar::postScaleChoice()
{
    const auto text = scaleMenu.getText();
    services.postMessage ("Scale: " + text, valueKey ("scale", text));
}

void HeaderBar::handleScalePick (int id)
{
    if (id != editScaleItemId && id != customScaleItemId)
        return;

    const auto current = services.context().song.intValue (ParamIds::scale);

    if (markerScale == -1 || markerScale == current)
    {
        if (id == editScaleItemId)
            services.postMessage ("Edit scale", "action.edit_scale");

        if (onOpenScaleEditor != nullptr)
            onOpenScaleEditor();

        return;
    }

    if (id == editScaleItemId || markerScale == customScaleItemId - 1)
    {
        services.postMessage ("Edit scale: unavailable", "action.edit_scale_blocked");
        return;
    }

    if (onOpenScaleEditor != nullptr)
        onOpenScaleEditor();
}

void HeaderBar::togglePlay()
{
    auto* transport = services.context().standalone;

    if (transport == nullptr)
        return;

    const auto playing = playButton->getToggleState();
    transport->setPlaying (playing);
    playButton->setButtonText (playing ? "Stop" : "Play");
    services.postMessage (playing ? "Play: On" : "Play: Off", "action.play");
}

void HeaderBar::updateStatusText()
{
    const auto chord = services.context().playback.getDisplayChord();

    if (shownChord == chord)
        return;

    shownChord = chord;
    statusLabel.setText (playingText (chord), juce::dontSendNotification);
}

void HeaderBar::syncRootAndScaleFromMarkers()
{
    auto& context = services.context();
    auto* arranger = context.parameters.getRawParameterValue (ParamIds::arpArrangerEnabled);
    const auto arrangerOn = arranger == nullptr || arranger->load() > 0.5f;
    const auto playhead = context.playback.getPlayheadStep();

    auto forcedRoot = -2; // -2: not forced; -1: "Off"
    auto forcedScale = -1;

    if (arrangerOn && playhead >= 0)
    {
        std::vector<const Marker*> passed;

        for (const auto& marker : context.song.markers())
            if (marker.used && marker.stepPos <= playhead)
                passed.push_back (&marker);

        std::stable_sort (passed.begin(), passed.end(),
                          [] (const Marker* a, const Marker* b) { return a->stepPos < b->stepPos; });

        // Playback's own reading of the Param actions; only root and scale
        // are shown here.
        PatternSettings otherSettings;
        auto swing = 0.0f;

        for (const auto* marker : passed)
            for (const auto& action : marker->actions)
                if (action.action == ActionKind::param)
                    ArrangerWalk::applyParamOverride (action.paramKind, action.paramValue, otherSettings, forcedRoot,
                                                      forcedScale, swing);
    }

    markerScale = forcedScale;
    const auto forced = forcedRoot != -2 || forcedScale != -1;

    if (! forced && ! headerOverrideActive)
        return;

    auto rootIndex = context.song.intValue (ParamIds::root);
    auto scaleIndex = context.song.intValue (ParamIds::scale);

    if (forcedRoot != -2)
        rootIndex = forcedRoot + 1;

    if (forcedScale != -1)
        scaleIndex = forcedScale;

    rootMenu.setSelectedItemIndex (rootIndex, juce::dontSendNotification);
    scaleMenu.setSelectedItemIndex (scaleIndex, juce::dontSendNotification);
    headerOverrideActive = forced;
}

void HeaderBar::updateScaleEnablement()
{
    const auto enabled = rootMenu.getSelectedItemIndex() != 0;
    scaleMenu.setEnabled (enabled);
    scaleLabel.setEnabled (enabled);
}

void HeaderBar::applyTheme()
{
    const auto& p = ThemePalette::of (*this);
    statusLabel.setColour (juce::Label::textColourId, p.accent);

    for (auto* label : { &rootLabel, &scaleLabel, &presets.presetsLabel })
        label->setColour (juce::Label::textColourId, p.secondaryText());

    repaint();
}

void HeaderBar::paint (juce::Graphics& g)
{
    paintCard (g, { 8.0f, 8.0f, (float) getWidth() - 16.0f, (float) getHeight() - (inRows ? 12.0f : 8.0f) }, ThemePalette::of (*this));
}

void HeaderBar::setInRows (bool shouldBeInRows)
{
    inRows = shouldBeInRows;
    resized();
    repaint();
}

void HeaderBar::setTouchSized (bool shouldBeTouchSized)
{
    touchSized = shouldBeTouchSized;
    resized();
}

void HeaderBar::resized()
{
    if (inRows)
    {
        resizedInRows();
        return;
    }

    using namespace Metrics;
    auto left = contentMargin;
    auto right = getWidth() - contentMargin;

    if (playButton != nullptr)
    {
        playButton->setBounds (contentMargin, toolbarControlY, 48, controlHeight);
        left = 82;
    }

    // From the right end leftwards; each width shrinks to what is left.
    const auto place = [&] (juce::Component& component, int width, int gapAfter, bool isLabel) {
        const auto w = juce::jlimit (0, juce::jmax (0, right - left), width);
        component.setBounds (right - w, isLabel ? toolbarLabelY : toolbarControlY, w, isLabel ? toolbarLabelHeight : controlHeight);
        right = juce::jmax (left, right - w - gapAfter);
    };

    place (presets.saveButton, 48, 4, false);
    const auto arrowWidth = touchSized ? 34 : 22;
    place (presets.nextButton, arrowWidth, 3, false);
    place (presets.presetBox, 132, 3, false);
    place (presets.previousButton, arrowWidth, 4, false);
    place (presets.presetsLabel, 52, 4, true);
    place (scaleMenu, 142, 4, false);
    place (scaleLabel, 40, 4, true);
    place (rootMenu, 48, 4, false);
    place (rootLabel, 36, 0, true);
    statusLabel.setBounds (left, toolbarLabelY, juce::jmax (0, right - left), toolbarLabelHeight);
}

void HeaderBar::resizedInRows()
{
    constexpr int rowPitch = 40, labelHeight = Metrics::toolbarLabelHeight, controlHeight = 30;
    const auto left = Metrics::contentMargin, right = getWidth() - Metrics::contentMargin;

    // Each row from the left; the last item of a row takes what is left.
    const auto row = [&] (int index, std::initializer_list<std::pair<juce::Component*, int>> items) {
        const auto top = 12 + index * rowPitch;
        auto x = left;

        for (const auto& [component, width] : items)
        {
            const auto isLabel = dynamic_cast<juce::Label*> (component) != nullptr;
            const auto w = width > 0 ? width : juce::jmax (0, right - x);
            const auto height = isLabel ? labelHeight : controlHeight;
            component->setBounds (x, top + (labelHeight - height) / 2, w, height);
            x += w + 6;
        }
    };

    if (playButton != nullptr)
        row (0, { { playButton.get(), 64 }, { &statusLabel, 0 } });
    else
        row (0, { { &statusLabel, 0 } });

    row (1, { { &rootLabel, 40 }, { &rootMenu, 72 }, { &scaleLabel, 46 }, { &scaleMenu, 0 } });
    const auto boxWidth = right - left - 58 - 36 - 36 - 64 - 4 * 6;
    row (2, { { &presets.presetsLabel, 58 }, { &presets.previousButton, 36 }, { &presets.presetBox, boxWidth }, { &presets.nextButton, 36 }, { &presets.saveButton, 0 } });
}
