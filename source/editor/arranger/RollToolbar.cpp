#include "editor/arranger/RollToolbar.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/arranger/RollGeometry.h"
#include "editor/arranger/ToolbarRow.h"
#include "editor/theme/Metrics.h"
#include "generators/ArrangementGenerator.h"
#include "generators/Spice.h"
#include "model/ParameterIds.h"

namespace
{
constexpr int wideHeight = 40;
constexpr int narrowHeight = 82;
constexpr int narrowRowHeight = 30;
constexpr int sidePadding = 12;
constexpr int undoRedoWidth = 56;
// The most the wide layout leaves between the page box and undo.
constexpr int undoRedoGapMax = 16;

juce::String barsText (int bars)
{
    return juce::String (bars) + (bars == 1 ? " bar" : " bars");
}
} // namespace

RollToolbar::RollToolbar (EditorServices& servicesToUse)
    : services (servicesToUse), undoRedo (servicesToUse), arrangerAttachment (servicesToUse.parameterWatcher(), ParamIds::arpArrangerEnabled, arrangerSwitch, [this] (bool on) { postArrangerSwitch (on); }), spiceAttachment (servicesToUse.parameterWatcher(), ParamIds::arpSpice, spiceKnob, [this] (double value) { postSpice (value); })
{
    arrangerSwitch.setTitle ("Arranger");

    randomizeButton.onClick = [this] { runArrangementGenerator (false); };
    mutateButton.onClick = [this] { runArrangementGenerator (true); };

    modeBox.setTitle ("Randomize mode");
    modeBox.addItem ("Everything", 1);
    modeBox.addItem ("Scenes only", 2);
    modeBox.addItem ("Degrees only", 3);
    modeBox.setSelectedId (1, juce::dontSendNotification);
    modeBox.getProperties().set ("showArrow", true);
    modeBox.onChange = [this] { services.postMessage ("Randomize: " + modeBox.getText(), "action.randomize_mode"); };

    lengthStepper.setTitle ("Length");
    lengthStepper.setRange (1.0, 16.0, 1.0);
    lengthStepper.setFormat ("%.0f");
    lengthStepper.onChange = [this] (double value) {
        if (lengthAttachment != nullptr)
            lengthAttachment->setValueAsCompleteGesture ((float) value - 1.0f);

        services.postMessage ("Length: " + barsText (juce::roundToInt (value)), ParamIds::arpLength);
    };

    pageBox.setTitle ("Bars");
    for (int i = 0; i < RollGeometry::pageCountMax; ++i)
        pageBox.addItem (juce::String (4 * i + 1) + "-" + juce::String (4 * i + 4), i + 1);
    pageBox.onChange = [this] {
        if (onPageChosen != nullptr)
            onPageChosen (juce::jlimit (0, RollGeometry::pageCountMax - 1, pageBox.getSelectedId() - 1));
    };

    for (auto* label : { &lengthLabel, &barsLabel })
        label->setJustificationType (juce::Justification::centredRight);

    for (auto* child : std::initializer_list<juce::Component*> { &arrangerSwitch, &spiceKnob, &randomizeButton,
                                                                 &mutateButton, &modeBox, &lengthLabel,
                                                                 &lengthStepper, &barsLabel, &pageBox, &undoRedo })
        addAndMakeVisible (child);

    const std::pair<juce::Component*, const char*> helpKeys[] = {
        { &arrangerSwitch, "arparrangerenabled.on" },
        { &spiceKnob, "arpspice" },
        { &randomizeButton, "action.randomize_markers" },
        { &mutateButton, "action.mutate_arrange" },
        { &modeBox, "action.randomize_mode" },
        { &lengthStepper, "arplength" },
    };
    for (const auto& [component, key] : helpKeys)
        component->setHelpText (describe (key));

    randomizeButton.setTitle ("Randomize");
    mutateButton.setTitle ("Mutate");

    lengthAttachment = std::make_unique<ParameterBinding> (
        services.parameterWatcher(), *services.context().parameters.getParameter (ParamIds::arpLength),
        [this] (float value) {
            const auto bars = juce::jlimit (0, 15, juce::roundToInt (value)) + 1;
            lengthStepper.setValue (bars, false);

            if (onLengthShown != nullptr)
                onLengthShown (bars);
        });
}

RollToolbar::~RollToolbar() = default;

void RollToolbar::showCurrentLength() { lengthAttachment->showCurrentValue(); }

int RollToolbar::heightFor (int width) noexcept { return width < Metrics::narrowWidth ? narrowHeight : wideHeight; }

void RollToolbar::showPages (int pageCount, int page)
{
    for (int i = 0; i < RollGeometry::pageCountMax; ++i)
        pageBox.setItemEnabled (i + 1, i < pageCount);

    showPage (page);
}

void RollToolbar::showPage (int page) { pageBox.setSelectedId (page + 1, juce::dontSendNotification); }

void RollToolbar::setArrangerControlsEnabled (bool enabled)
{
    for (auto* child : std::initializer_list<juce::Component*> { &spiceKnob, &randomizeButton, &mutateButton,
                                                                 &modeBox, &lengthLabel, &lengthStepper, &barsLabel })
        child->setEnabled (enabled);
}

void RollToolbar::postArrangerSwitch (bool on)
{
    services.postMessage (on ? "Arranger: On" : "Arranger: Off", on ? "arparrangerenabled.on" : "arparrangerenabled.off");
}

void RollToolbar::postSpice (double value)
{
    const auto feedback = Spice::feedback (value);
    services.postMessage (feedback.text, feedback.key);
}

void RollToolbar::runArrangementGenerator (bool mutate)
{
    auto& song = services.context().song;
    const auto id = modeBox.getSelectedId();
    const auto mode = id == 2   ? ArrangementGenerator::Mode::scenesOnly
                      : id == 3 ? ArrangementGenerator::Mode::degreesOnly
                                : ArrangementGenerator::Mode::everything;

    const auto feedback = mutate ? ArrangementGenerator::mutateArrangement (song, mode, random)
                                 : ArrangementGenerator::randomizeArrangement (song, mode, random);
    services.postMessage (feedback.text, feedback.key);
}

//==============================================================================
void RollToolbar::resized()
{
    if (getWidth() < Metrics::narrowWidth)
        layOutNarrow();
    else
        layOutWide();
}

juce::Rectangle<int> RollToolbar::layOutGenerators (juce::Rectangle<int> row, const Sizes& sizes)
{
    return ToolbarRow::placeFromLeft (
        row, {
                 { &arrangerSwitch, sizes.arrangerSwitch, sizes.arrangerSwitchGap, sizes.arrangerSwitchHeight },
                 { &spiceKnob, Metrics::toolbarLabelHeight, 6, Metrics::toolbarLabelHeight },
                 { &randomizeButton, sizes.randomize, 6 },
                 { &mutateButton, sizes.mutate, 6 },
                 { &modeBox, sizes.mode },
             });
}

juce::Rectangle<int> RollToolbar::layOutLength (juce::Rectangle<int> row, const Sizes& sizes, bool fromRight)
{
    const ToolbarRow::Items items {
        { &lengthLabel, 50, 4 },
        { &lengthStepper, sizes.lengthStepper, sizes.lengthStepperGap },
        { &barsLabel, 36, 4 },
        { &pageBox, 76 },
    };

    if (! fromRight)
        return ToolbarRow::placeFromLeft (row, items);

    // What the length controls leave, up to a gap's worth, stays between
    // them and undo.
    row.removeFromRight (juce::jlimit (0, undoRedoGapMax, row.getWidth() - ToolbarRow::widthOf (items)));
    return ToolbarRow::placeFromRight (row, items);
}

void RollToolbar::layOutWide()
{
    constexpr Sizes sizes { 18, 18, 10, 90, 90, 110, 96, 12 };
    auto row = getLocalBounds().removeFromTop (wideHeight).reduced (sidePadding, 0);
    row = row.withSizeKeepingCentre (row.getWidth(), Metrics::controlHeight);

    row = layOutGenerators (row, sizes);
    undoRedo.setBounds (row.removeFromRight (undoRedoWidth));
    layOutLength (row, sizes, true);
}

// Two rows a finger can use: the switch and the generators, then the length
// and page controls with undo and redo.
void RollToolbar::layOutNarrow()
{
    constexpr Sizes sizes { 30, 0, 6, 86, 80, ToolbarItem::rest, 100, 8 };
    auto rows = getLocalBounds().removeFromTop (narrowHeight).reduced (sidePadding, 8);

    layOutGenerators (rows.removeFromTop (narrowRowHeight), sizes);
    rows.removeFromTop (6);
    auto rest = layOutLength (rows.removeFromTop (narrowRowHeight), sizes, false);
    undoRedo.setBounds (rest.removeFromRight (undoRedoWidth));
}
