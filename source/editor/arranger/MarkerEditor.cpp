#include "editor/arranger/MarkerEditor.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/arranger/MarkerEdits.h"
#include "editor/arranger/MarkerRow.h"
#include "editor/theme/Metrics.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"

MarkerEditor::MarkerEditor (EditorServices& servicesToUse)
    : services (servicesToUse), song (servicesToUse.context().song)
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);

    addMarkerButton.setTitle ("Add marker");
    addMarkerButton.setHelpText (describe ("action.marker_add"));
    addMarkerButton.onClick = [this] { addMarker(); };
    content.addAndMakeVisible (addMarkerButton);

    scaleAttachment = std::make_unique<ParameterBinding> (
        services.parameterWatcher(), *services.context().parameters.getParameter (ParamIds::scale), [this] (float) { rebuild(); });

    rebuild();
}

MarkerEditor::~MarkerEditor()
{
    cancelPendingUpdate();
}

int MarkerEditor::getLengthSteps() const { return MarkerEdits::lengthSteps (song); }

int MarkerEditor::getDegreeCount() const { return MarkerEdits::degreeCount (song); }

int MarkerEditor::getNumRows() const noexcept { return rows.size(); }

MarkerEditor::MarkerRow* MarkerEditor::getRow (int index) const noexcept { return rows[index]; }

void MarkerEditor::postMessage (const juce::String& text, const juce::String& key)
{
    services.postMessage (text, key);
}

juce::Array<int> MarkerEditor::currentStructure() const
{
    juce::Array<int> structure;
    for (auto slot : MarkerEdits::listedSlots (song.markers(), getLengthSteps()))
    {
        structure.add (slot);
        structure.add ((int) song.markers()[(size_t) slot].actions.size());
    }
    return structure;
}

void MarkerEditor::rebuild()
{
    shownContentRevision = song.contentRevision();
    rows.clear();
    builtStructure = currentStructure();

    for (auto slot : MarkerEdits::listedSlots (song.markers(), getLengthSteps()))
        content.addAndMakeVisible (rows.add (new MarkerRow (*this, slot)));

    layoutContent();
}

void MarkerEditor::refreshFromModel()
{
    shownContentRevision = song.contentRevision();

    if (currentStructure() != builtStructure)
    {
        rebuild();
        return;
    }

    for (auto* row : rows)
        row->refresh();
}

void MarkerEditor::addMarker()
{
    const auto lengthSteps = getLengthSteps();

    if (Arrangement::findFreeMarkerSlot (song.markers()) < 0)
    {
        const auto full = MarkerEdits::markersFullFeedback();
        postMessage (full.text, full.key);
        return;
    }

    auto slot = -1;
    song.editMarkers ([&] (Markers& markers) {
        slot = MarkerEdits::addMarkerAt (markers, MarkerEdits::nextMarkerPosition (markers, lengthSteps), lengthSteps);
    });
    postMessage ("Marker " + juce::String (Arrangement::markerOrdinal (song.markers(), slot, lengthSteps)) + ": added at "
                     + Arrangement::formatStepPosition (song.markers()[(size_t) slot].stepPos),
                 "action.marker_add");
    triggerChange();
}

void MarkerEditor::noteOwnEdit() noexcept { shownContentRevision = song.contentRevision(); }

void MarkerEditor::tick()
{
    if (song.contentRevision() != shownContentRevision)
        refreshFromModel();
}

void MarkerEditor::handleAsyncUpdate() { refreshFromModel(); }

void MarkerEditor::resized()
{
    viewport.setBounds (getLocalBounds().reduced (14, 10));
    layoutContent();
}

void MarkerEditor::layoutContent()
{
    const auto width = viewport.getWidth() - viewport.getScrollBarThickness();
    int y = 0;

    for (auto* row : rows)
    {
        const auto height = row->getPreferredHeight (width);
        row->setBounds (0, y, width, height);
        y += height;
    }

    addMarkerButton.setBounds (2, y + 4, 120, Metrics::controlHeight);
    content.setSize (juce::jmax (0, width), y + 30);
}

void MarkerEditor::applyTheme()
{
    for (auto* row : rows)
        row->applyTheme();

    repaint();
}
