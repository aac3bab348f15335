#include "editor/arranger/ArpRollView.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/arranger/MidiDragButton.h"
#include "editor/theme/Metrics.h"
#include "export/MidiFileExport.h"

namespace
{
constexpr int sidePadding = 12;
constexpr int footerRowHeight = Metrics::controlHeight;
constexpr int footerGap = 14;
} // namespace

ArpRollView::ArpRollView (EditorServices& servicesToUse)
    : services (servicesToUse), context (servicesToUse.context()), canvas (servicesToUse), toolbar (servicesToUse), dragButton (std::make_unique<MidiDragButton>())
{
    startExternalDrag = [this] (const juce::File& file) {
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, this, nullptr);
    };

    canvas.onPageCarried = [this] { toolbar.showPage (canvas.getPage()); };
    canvas.onPageCountChanged = [this] { resized(); };
    toolbar.onPageChosen = [this] (int page) { canvas.setPage (page); };
    toolbar.onLengthShown = [this] (int bars) { lengthShown (bars); };

    followPitchToggle.setTitle ("Follow pitch");
    followPitchToggle.onClick = [this] { followPitchClicked(); };

    dragButton->onDragStarted = [this] { exportAndDragMidi(); };
    dragButton->onClickedWithoutDrag = [this] { services.postMessage ("Drag MIDI to your DAW", "action.drag_midi_hint"); };

    followPitchToggle.setHelpText (describe ("action.follow_pitch"));
    dragButton->setHelpText (describe ("action.drag_midi"));

    // The canvas lies behind the toolbar and the footer.
    for (auto* child : std::initializer_list<juce::Component*> { &canvas, &toolbar, &followPitchToggle, dragButton.get() })
        addAndMakeVisible (child);

    context.patterns.fixedRootWanted = true;
    canvas.refreshRows();
    toolbar.showCurrentLength();
}

ArpRollView::~ArpRollView() = default;

juce::Component& ArpRollView::getDragButton() noexcept { return *dragButton; }

void ArpRollView::setArrangerControlsEnabled (bool enabled)
{
    toolbar.setArrangerControlsEnabled (enabled);
    followPitchToggle.setEnabled (enabled);
    dragButton->setEnabled (enabled);
}

void ArpRollView::lengthShown (int bars)
{
    if (bars == canvas.getBars())
        return;

    canvas.setBars (bars);
    resized();
    canvas.repaint();

    if (onLengthChanged != nullptr)
        onLengthChanged();
}

void ArpRollView::followPitchClicked()
{
    const auto on = followPitchToggle.getToggleState();
    context.patterns.fixedRootWanted = ! on;
    context.song.markPreviewDirty();
    canvas.setFollowsPitch (on);
    services.postMessage (juce::String ("Follow pitch: ") + (on ? "On" : "Off"), "action.follow_pitch");
}

void ArpRollView::exportAndDragMidi()
{
    const auto* preview = context.patterns.acquireForView (canvas.followsPitch());
    const auto outcome = MidiFileExport::exportForDrag (preview, context.playback.getTransportTempo());

    if (outcome.wasWritten() && startExternalDrag != nullptr)
        startExternalDrag (outcome.file);

    postExportOutcome (outcome);
}

void ArpRollView::postExportOutcome (const MidiExportOutcome& outcome)
{
    services.postMessage (outcome.getMessage(), outcome.getInfoKey());
}

void ArpRollView::tick()
{
    toolbar.refreshUndoRedo();
    canvas.tick();
}

void ArpRollView::showPages()
{
    canvas.refreshPageCount();
    toolbar.showPages (canvas.getPageCount(), canvas.getPage());
}

void ArpRollView::resized()
{
    toolbar.setBounds (getLocalBounds().removeFromTop (getToolbarHeight()));
    canvas.setBounds (getLocalBounds());

    auto panel = getLocalBounds().withTrimmedTop (getRollPanelTop());
    auto footer = panel.removeFromBottom (8 + footerRowHeight).removeFromTop (footerRowHeight);
    footer.removeFromRight (28);
    followPitchToggle.setBounds (footer.removeFromRight (120));
    footer.removeFromRight (4);
    dragButton->setBounds (footer.removeFromRight (76));

    panel.removeFromBottom (footerGap);
    canvas.setGeometry (RollGeometry (panel.withTrimmedTop (8).reduced (sidePadding, 0).withTrimmedRight (16)));
    showPages();
}
