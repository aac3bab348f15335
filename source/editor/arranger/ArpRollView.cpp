#include "editor/arranger/ArpRollView.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/arranger/MarkerEdits.h"
#include "editor/arranger/MidiDragButton.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/ThemePalette.h"
#include "export/MidiFileExport.h"
#include "generators/ArrangementGenerator.h"
#include "generators/Spice.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"

namespace
{
constexpr int headerHeight = 40;
constexpr int narrowToolbarHeight = 82;
constexpr int sidePadding = 12;
constexpr int footerRowHeight = Metrics::controlHeight;
constexpr int footerGap = 14;

juce::Colour noteColour (const PreviewNote& note, const ThemePalette& palette)
{
    if (note.tag == 0)
        return palette.rollFirstBass;

    if (note.tag > 0)
        return palette.rollOtherBass;

    const auto index = (size_t) juce::jlimit (0, ThemePalette::rollOctaveCount - 1, note.pitch / 12 - 3);
    return palette.rollOctaves[index];
}

juce::String barsText (int bars)
{
    return juce::String (bars) + (bars == 1 ? " bar" : " bars");
}
} // namespace

ArpRollView::ArpRollView (EditorServices& servicesToUse)
    : services (servicesToUse), context (servicesToUse.context()), song (context.song), undoRedo (servicesToUse), dragButton (std::make_unique<MidiDragButton>()), arrangerAttachment (servicesToUse.parameterWatcher(), ParamIds::arpArrangerEnabled, arrangerSwitch, [this] (bool on) { postArrangerSwitch (on); }), spiceAttachment (servicesToUse.parameterWatcher(), ParamIds::arpSpice, spiceKnob, [this] (double value) { postSpice (value); })
{
    startExternalDrag = [this] (const juce::File& file) {
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, this, nullptr);
    };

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
        page = juce::jlimit (0, RollGeometry::pageCountMax - 1, pageBox.getSelectedId() - 1);
        repaint();
    };

    followPitchToggle.setTitle ("Follow pitch");
    followPitchToggle.onClick = [this] { followPitchClicked(); };

    dragButton->onDragStarted = [this] { exportAndDragMidi(); };
    dragButton->onClickedWithoutDrag = [this] { services.postMessage ("Drag MIDI to your DAW", "action.drag_midi_hint"); };

    for (auto* label : { &lengthLabel, &barsLabel })
        label->setJustificationType (juce::Justification::centredRight);

    for (auto* child : std::initializer_list<juce::Component*> { &arrangerSwitch, &spiceKnob, &randomizeButton,
                                                                 &mutateButton, &modeBox, &lengthLabel,
                                                                 &lengthStepper, &barsLabel, &pageBox, &undoRedo,
                                                                 &followPitchToggle, dragButton.get() })
        addAndMakeVisible (child);

    const std::pair<juce::Component*, const char*> helpKeys[] = {
        { &arrangerSwitch, "arparrangerenabled.on" },
        { &spiceKnob, "arpspice" },
        { &randomizeButton, "action.randomize_markers" },
        { &mutateButton, "action.mutate_arrange" },
        { &modeBox, "action.randomize_mode" },
        { &lengthStepper, "arplength" },
        { &followPitchToggle, "action.follow_pitch" },
        { dragButton.get(), "action.drag_midi" },
    };
    for (const auto& [component, key] : helpKeys)
        component->setHelpText (describe (key));

    randomizeButton.setTitle ("Randomize");
    mutateButton.setTitle ("Mutate");

    context.patterns.fixedRootWanted = true;
    refreshCache();
    lengthStepper.setValue (bars, false);
    seenArrangementRevision = song.arrangementRevision();
    seenScaleRevision = song.scaleRevision();

    lengthAttachment = std::make_unique<ParameterBinding> (
        services.parameterWatcher(), *context.parameters.getParameter (ParamIds::arpLength),
        [this] (float value) { lengthParameterChanged (value); });
    lengthAttachment->showCurrentValue();
}

ArpRollView::~ArpRollView() = default;

juce::Component& ArpRollView::getDragButton() noexcept { return *dragButton; }

bool ArpRollView::arrangerOn() const { return song.parameterIndex (ParamIds::arpArrangerEnabled) != 0; }

int ArpRollView::getShownLength() const
{
    if (arrangerOn())
        return bars * RollGeometry::stepsPerBar;

    auto* preview = context.patterns.acquireForView (followsPitch());
    return preview != nullptr ? juce::jlimit (1, 256, preview->length) : bars * RollGeometry::stepsPerBar;
}

int ArpRollView::shownGeneration() const
{
    return (followsPitch() ? context.patterns.followPitch : context.patterns.fixedRoot).getGeneration();
}

int ArpRollView::shownPlayheadStep() const
{
    return context.playback.isTransportPlaying() ? context.playback.getPlayheadStep() : -1;
}

void ArpRollView::setArrangerControlsEnabled (bool enabled)
{
    for (auto* child : std::initializer_list<juce::Component*> { &spiceKnob, &randomizeButton, &mutateButton,
                                                                 &modeBox, &lengthLabel, &lengthStepper, &barsLabel,
                                                                 &followPitchToggle, dragButton.get() })
        child->setEnabled (enabled);
}

void ArpRollView::refreshCache()
{
    const auto rootChoice = song.parameterIndex (ParamIds::root);

    if (rootChoice > 0)
    {
        rootPitchClass = rootChoice - 1;
    }
    else
    {
        const auto held = context.playback.getHeldNotes();
        rootPitchClass = held.notes.size() > 0 ? held.notes[0] % 12 : 0;
    }

    const auto scale = currentScaleInfo (song.parameterIndex (ParamIds::scale), song.customScale());
    rowLabels = RollGeometry::rowLabels (rootChoice == 0, rootPitchClass, scale.mask);
    bars = MarkerEdits::lengthSteps (song) / RollGeometry::stepsPerBar;
}

void ArpRollView::refreshPageBox()
{
    pageCount = RollGeometry::pageCountFor (getShownLength());
    page = juce::jlimit (0, pageCount - 1, page);

    for (int i = 0; i < RollGeometry::pageCountMax; ++i)
        pageBox.setItemEnabled (i + 1, i < pageCount);

    pageBox.setSelectedId (page + 1, juce::dontSendNotification);
}

void ArpRollView::lengthParameterChanged (float value)
{
    const auto newBars = juce::jlimit (0, 15, juce::roundToInt (value)) + 1;
    lengthStepper.setValue (newBars, false);

    if (newBars == bars)
        return;

    bars = newBars;

    if (page > (bars - 1) / 4)
        page = (bars - 1) / 4;

    resized();
    repaint();

    if (onLengthChanged != nullptr)
        onLengthChanged();
}

void ArpRollView::followPitchClicked()
{
    const auto on = followPitchToggle.getToggleState();
    context.patterns.fixedRootWanted = ! on;
    song.markPreviewDirty();
    seenPlayheadStep = -1;
    refreshCache();
    repaint();
    services.postMessage (juce::String ("Follow pitch: ") + (on ? "On" : "Off"), "action.follow_pitch");
}

void ArpRollView::postArrangerSwitch (bool on)
{
    services.postMessage (on ? "Arranger: On" : "Arranger: Off", on ? "arparrangerenabled.on" : "arparrangerenabled.off");
}

void ArpRollView::postSpice (double value)
{
    const auto feedback = Spice::feedback (value);
    services.postMessage (feedback.text, feedback.key);
}

void ArpRollView::runArrangementGenerator (bool mutate)
{
    const auto id = modeBox.getSelectedId();
    const auto mode = id == 2   ? ArrangementGenerator::Mode::scenesOnly
                      : id == 3 ? ArrangementGenerator::Mode::degreesOnly
                                : ArrangementGenerator::Mode::everything;

    const auto feedback = mutate ? ArrangementGenerator::mutateArrangement (song, mode, random)
                                 : ArrangementGenerator::randomizeArrangement (song, mode, random);
    services.postMessage (feedback.text, feedback.key);

    if (onMarkersChanged != nullptr)
        onMarkersChanged();

    repaint();
}

void ArpRollView::addMarkerAt (int step)
{
    const auto lengthSteps = bars * RollGeometry::stepsPerBar;
    auto slot = -1;
    song.editMarkers ([&] (Markers& markers) { slot = MarkerEdits::addMarkerAt (markers, step, lengthSteps); });

    if (slot < 0)
    {
        const auto full = MarkerEdits::markersFullFeedback();
        services.postMessage (full.text, full.key);
        return;
    }

    if (onMarkersChanged != nullptr)
        onMarkersChanged();

    const auto& marker = song.markers()[(size_t) slot];
    services.postMessage ("Marker " + juce::String (Arrangement::markerOrdinal (song.markers(), slot, lengthSteps))
                              + ": added at " + Arrangement::formatStepPosition (marker.stepPos),
                          "action.marker_add");
    repaint();
}

void ArpRollView::exportAndDragMidi()
{
    const auto* preview = context.patterns.acquireForView (followsPitch());
    const auto outcome = MidiFileExport::exportForDrag (preview, context.playback.getTransportTempo());

    if (outcome.wasWritten() && startExternalDrag != nullptr)
        startExternalDrag (outcome.file);

    postExportOutcome (outcome);
}

void ArpRollView::postExportOutcome (const MidiExportOutcome& outcome)
{
    services.postMessage (outcome.getMessage(), outcome.getInfoKey());
}

int ArpRollView::flagAt (juce::Point<int> position) const
{
    const auto lengthSteps = bars * RollGeometry::stepsPerBar;

    for (int slot = markerSlotCount - 1; slot >= 0; --slot)
    {
        const auto& marker = song.markers()[(size_t) slot];

        if (marker.used && marker.stepPos < lengthSteps && marker.stepPos / RollGeometry::columnsPerPage == page
            && geometry.flagBounds (marker.stepPos, page).contains (position))
            return slot;
    }

    return -1;
}

void ArpRollView::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    const auto lengthSteps = bars * RollGeometry::stepsPerBar;

    if (geometry.getFlagStrip().contains (position))
    {
        const auto slot = flagAt (position);

        if (slot < 0)
            return;

        if (event.mods.isRightButtonDown())
        {
            if (slot == 0)
            {
                const auto locked = MarkerEdits::firstMarkerLockedFeedback();
                services.postMessage (locked.text, locked.key);
                return;
            }

            const auto number = Arrangement::markerOrdinal (song.markers(), slot, lengthSteps);
            song.editMarkers ([slot] (Markers& markers) { MarkerEdits::freeSlot (markers[(size_t) slot]); });

            if (onMarkersChanged != nullptr)
                onMarkersChanged();

            services.postMessage ("Marker " + juce::String (number) + ": removed", "action.marker_remove");
            repaint();
            return;
        }

        if (slot == 0)
        {
            services.postMessage ("Marker 1: locked at start", "action.marker_locked");
            return;
        }

        flagDrag.begin (slot, (float) event.x, juce::Time::getMillisecondCounter());
        repaint();
        return;
    }

    if (event.mods.isRightButtonDown() || ! geometry.getGrid().contains (event.position))
        return;

    const auto step = RollGeometry::columnsPerPage * page + geometry.pageColumnAt (event.position.x);

    if (step < lengthSteps)
        addMarkerAt (step);
}

void ArpRollView::mouseDrag (const juce::MouseEvent& event)
{
    if (! flagDrag.isActive())
        return;

    const auto x = event.position.x;
    flagDrag.moveTo (x, geometry.edgeAt (x), juce::Time::getMillisecondCounter());

    if (moveDraggedFlagTo (x))
        repaint();
}

bool ArpRollView::moveDraggedFlagTo (float x)
{
    const auto column = geometry.columnAt (x, page, bars);
    const auto slot = flagDrag.getSlot();
    const auto step = RollGeometry::columnsPerPage * page + column;

    if (column < 0 || step == song.markers()[(size_t) slot].stepPos)
        return false;

    song.editMarkers ([slot, step] (Markers& markers) { markers[(size_t) slot].stepPos = step; });
    return true;
}

void ArpRollView::mouseUp (const juce::MouseEvent&)
{
    if (! flagDrag.isActive())
        return;

    const auto slot = flagDrag.getSlot();
    const auto& marker = song.markers()[(size_t) slot];
    services.postMessage ("Marker "
                              + juce::String (Arrangement::markerOrdinal (song.markers(), slot,
                                                                          bars * RollGeometry::stepsPerBar))
                              + ": " + Arrangement::formatStepPosition (marker.stepPos),
                          "action.marker_move");
    flagDrag.end();

    if (onMarkersChanged != nullptr)
        onMarkersChanged();

    repaint();
}

void ArpRollView::tick()
{
    undoRedo.refreshEnablement();
    const auto arrangementRevision = song.arrangementRevision();
    const auto scaleRevision = song.scaleRevision();

    if (arrangementRevision != seenArrangementRevision || scaleRevision != seenScaleRevision)
    {
        seenArrangementRevision = arrangementRevision;
        seenScaleRevision = scaleRevision;

        if (onMarkersChanged != nullptr)
            onMarkersChanged();
    }

    if (flagDrag.isActive())
    {
        const auto target = flagDrag.takeCarryPage (page, pageCount, bars * RollGeometry::stepsPerBar,
                                                    juce::Time::getMillisecondCounter());
        if (target >= 0)
        {
            page = target;
            pageBox.setSelectedId (page + 1, juce::dontSendNotification);

            moveDraggedFlagTo (flagDrag.getLastX());
            repaint();
        }
    }

    const auto generation = shownGeneration();

    if (generation != seenGeneration)
    {
        seenGeneration = generation;
        seenPlayheadStep = shownPlayheadStep(); // the full repaint below draws it
        const auto oldPageCount = pageCount;
        refreshCache();

        if (! arrangerOn() && RollGeometry::pageCountFor (getShownLength()) != oldPageCount)
            resized();

        repaint();
        return;
    }

    const auto playheadStep = shownPlayheadStep();

    if (playheadStep != seenPlayheadStep)
    {
        repaint (playheadBounds (seenPlayheadStep));
        repaint (playheadBounds (playheadStep));
        seenPlayheadStep = playheadStep;
    }
}

juce::Rectangle<int> ArpRollView::playheadBounds (int step) const
{
    if (step < 0 || step / RollGeometry::columnsPerPage != page || ! geometry.hasGrid())
        return {};

    const auto column = step - RollGeometry::columnsPerPage * page;
    const auto grid = geometry.getGrid();
    return juce::Rectangle<float> (geometry.columnX (column), grid.getY(), geometry.getColumnWidth(), grid.getHeight())
        .expanded (3.0f)
        .getSmallestIntegerContainer();
}

int ArpRollView::getToolbarHeight() const noexcept
{
    return getWidth() < Metrics::narrowWidth ? narrowToolbarHeight : headerHeight;
}

void ArpRollView::resized()
{
    if (getWidth() < Metrics::narrowWidth)
        layOutNarrowToolbar();
    else
        layOutToolbar();

    auto panel = getLocalBounds().withTrimmedTop (getRollPanelTop());
    auto footer = panel.removeFromBottom (8 + footerRowHeight).removeFromTop (footerRowHeight);
    footer.removeFromRight (28);
    followPitchToggle.setBounds (footer.removeFromRight (120));
    footer.removeFromRight (4);
    dragButton->setBounds (footer.removeFromRight (76));

    panel.removeFromBottom (footerGap);
    geometry = RollGeometry (panel.withTrimmedTop (8).reduced (sidePadding, 0).withTrimmedRight (16));
    refreshPageBox();
}

void ArpRollView::layOutToolbar()
{
    auto header = getLocalBounds().removeFromTop (headerHeight).reduced (sidePadding, 0);
    header = header.withSizeKeepingCentre (header.getWidth(), Metrics::controlHeight);

    arrangerSwitch.setBounds (header.removeFromLeft (18).withSizeKeepingCentre (18, 18));
    header.removeFromLeft (10);
    spiceKnob.setBounds (header.removeFromLeft (Metrics::toolbarLabelHeight).expanded (0, 3));
    header.removeFromLeft (6);
    randomizeButton.setBounds (header.removeFromLeft (90));
    header.removeFromLeft (6);
    mutateButton.setBounds (header.removeFromLeft (90));
    header.removeFromLeft (6);
    modeBox.setBounds (header.removeFromLeft (110));

    undoRedo.setBounds (header.removeFromRight (56));
    header.removeFromRight (juce::jlimit (0, 16, header.getWidth() - (76 + 4 + 36 + 12 + 96 + 4 + 50)));
    pageBox.setBounds (header.removeFromRight (76));
    header.removeFromRight (4);
    barsLabel.setBounds (header.removeFromRight (36));
    header.removeFromRight (12);
    lengthStepper.setBounds (header.removeFromRight (96));
    header.removeFromRight (4);
    lengthLabel.setBounds (header.removeFromRight (50));
}

// Two rows a finger can use: the switch and the generators, then the length
// and page controls with undo and redo.
void ArpRollView::layOutNarrowToolbar()
{
    constexpr int rowHeight = 30;
    auto rows = getLocalBounds().removeFromTop (narrowToolbarHeight).reduced (sidePadding, 8);
    auto header = rows.removeFromTop (rowHeight);

    arrangerSwitch.setBounds (header.removeFromLeft (30));
    header.removeFromLeft (6);
    spiceKnob.setBounds (header.removeFromLeft (Metrics::toolbarLabelHeight).expanded (0, 1));
    header.removeFromLeft (6);
    randomizeButton.setBounds (header.removeFromLeft (86));
    header.removeFromLeft (6);
    mutateButton.setBounds (header.removeFromLeft (80));
    header.removeFromLeft (6);
    modeBox.setBounds (header);

    rows.removeFromTop (6);
    header = rows.removeFromTop (rowHeight);
    lengthLabel.setBounds (header.removeFromLeft (50));
    header.removeFromLeft (4);
    lengthStepper.setBounds (header.removeFromLeft (100));
    header.removeFromLeft (8);
    barsLabel.setBounds (header.removeFromLeft (36));
    header.removeFromLeft (4);
    pageBox.setBounds (header.removeFromLeft (76));
    undoRedo.setBounds (header.removeFromRight (56));
}

void ArpRollView::paint (juce::Graphics& g)
{
    const auto dimmed = ! arrangerOn();

    // The roll's own drawing stays inside the flag strip and the roll (the
    // playhead spills 3 pixels); the dimming layer need not be any larger.
    g.reduceClipRegion (geometry.getFlagStrip().getUnion (geometry.getRoll()).expanded (4));

    if (dimmed)
        g.beginTransparencyLayer (0.35f);

    paintGrid (g);
    paintNotes (g);
    paintFlags (g);

    if (dimmed)
        g.endTransparencyLayer();
}

void ArpRollView::paintGrid (juce::Graphics& g) const
{
    if (! geometry.hasGrid())
        return;

    const auto& palette = ThemePalette::of (*this);
    const auto grid = geometry.getGrid();
    const auto rowHeight = geometry.getRowHeight();
    const auto shownLength = getShownLength();
    const auto visible = RollGeometry::visibleColumns (arrangerOn(), shownLength, page);

    g.setFont (11.0f);
    g.setColour (palette.text.withAlpha (0.6f));

    for (int row = 0; row < RollGeometry::rowCount; ++row)
    {
        const auto labelArea = juce::Rectangle<float> ((float) geometry.getRoll().getX(), geometry.rowTop (row),
                                                       (float) RollGeometry::labelColumnWidth - 4.0f, rowHeight);
        g.drawText (rowLabels[(size_t) row], labelArea, juce::Justification::centredRight, false);
    }

    for (int column = 0; column <= visible; column += 4)
    {
        const auto isBarLine = column % RollGeometry::stepsPerBar == 0;
        g.setColour (palette.border.withAlpha (isBarLine ? 0.9f : 0.35f));
        const auto x = geometry.columnX (column);
        const auto thickness = isBarLine ? 1.0f : 0.5f;
        g.fillRect (juce::Rectangle<float> (x - thickness * 0.5f, grid.getY(), thickness, grid.getHeight()));
    }

    for (int line = 0; line <= RollGeometry::rowCount; ++line)
    {
        const auto outer = line == 0 || line == RollGeometry::rowCount;
        g.setColour (palette.border.withAlpha (outer ? 0.9f : 0.25f));
        const auto thickness = outer ? 1.0f : 0.5f;
        const auto y = grid.getY() + (float) line * rowHeight;
        g.fillRect (juce::Rectangle<float> (grid.getX(), y - thickness * 0.5f, grid.getWidth(), thickness));
    }

    const auto playheadStep = shownPlayheadStep();

    if (playheadStep >= 0 && playheadStep / RollGeometry::columnsPerPage == page)
    {
        const auto column = playheadStep - RollGeometry::columnsPerPage * page;
        g.setColour (palette.accent.withAlpha (0.35f));
        g.fillRoundedRectangle (juce::Rectangle<float> (geometry.columnX (column), grid.getY(),
                                                        geometry.getColumnWidth(), grid.getHeight())
                                    .expanded (3.0f),
                                5.0f);
    }

    g.setColour (palette.text.withAlpha (0.6f));
    const auto strip = juce::Rectangle<float> (grid.getX(), (float) geometry.getRoll().getY(), grid.getWidth(),
                                               (float) RollGeometry::barNumberStripHeight);

    for (int i = 0; i < 4; ++i)
    {
        const auto barStart = RollGeometry::columnsPerPage * page + RollGeometry::stepsPerBar * i;

        if (! arrangerOn() && barStart >= shownLength)
            break;

        const auto x = geometry.columnX (RollGeometry::stepsPerBar * i) + 3.0f;
        g.drawText (juce::String (4 * page + 1 + i), strip.withLeft (x).withWidth (40.0f),
                    juce::Justification::centredLeft, false);
    }
}

void ArpRollView::paintNotes (juce::Graphics& g) const
{
    auto* preview = context.patterns.acquireForView (followsPitch());

    if (preview == nullptr || ! geometry.hasGrid())
        return;

    const auto& palette = ThemePalette::of (*this);
    const auto clip = g.getClipBounds().toFloat();
    const auto rowHeight = geometry.getRowHeight();
    std::array<NoteSegment, 2> pieces;

    for (const auto& note : preview->notes)
    {
        const auto count = cutNoteForPage (note, preview->length, page, pieces);

        if (count == 0)
            continue;

        const auto y = geometry.rowTop (RollGeometry::rowForPitch (note.pitch, rootPitchClass)) + 1.0f;
        g.setColour (noteColour (note, palette));

        for (int i = 0; i < count; ++i)
        {
            const auto& piece = pieces[(size_t) i];
            const auto x = geometry.columnX (piece.from);
            const auto width = juce::jmax (2.0f, geometry.columnX (piece.to) - x);
            const juce::Rectangle<float> area (x, y, width, rowHeight - 2.0f);

            if (! clip.intersects (area))
                continue;

            if (! piece.cutAtStart && ! piece.cutAtEnd)
            {
                g.fillRoundedRectangle (area, 2.0f);
                continue;
            }

            juce::Path shape;
            shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 2.0f, 2.0f,
                                       ! piece.cutAtStart, ! piece.cutAtEnd, ! piece.cutAtStart, ! piece.cutAtEnd);
            g.fillPath (shape);
        }
    }
}

void ArpRollView::paintFlags (juce::Graphics& g) const
{
    const auto& palette = ThemePalette::of (*this);
    const auto lengthSteps = bars * RollGeometry::stepsPerBar;
    const auto strip = geometry.getFlagStrip();
    const auto roll = geometry.getRoll();

    g.setFont (PwkLookAndFeel::uiFont (11.0f, juce::Font::bold));

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        const auto& marker = song.markers()[(size_t) slot];

        if (! marker.used || marker.stepPos >= lengthSteps || marker.stepPos / RollGeometry::columnsPerPage != page)
            continue;

        const auto flag = geometry.flagBounds (marker.stepPos, page);

        g.setColour (palette.blue.withAlpha (0.55f));
        g.fillRect (flag.getX(), strip.getBottom(), 1, roll.getBottom() - strip.getBottom());

        g.setColour (slot == flagDrag.getSlot() ? palette.blue : palette.blue.withAlpha (0.85f));
        g.fillRect (flag);

        g.setColour (palette.flagText.withAlpha (0.85f));
        g.drawText (juce::String (Arrangement::markerOrdinal (song.markers(), slot, lengthSteps)), flag,
                    juce::Justification::centred, false);
    }
}
