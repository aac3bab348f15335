#pragma once

#include "EditorFixture.h"
#include "editor/InfoDescriptions.h"
#include "editor/MainView.h"
#include "editor/arranger/ArrangerTab.h"
#include "editor/arranger/MarkerEdits.h"
#include "model/ParameterIds.h"

// The window opened on its Arranger tab, with the song reduced to Marker 1
// alone, the info bar's clock stopped, so a message stays until the next,
// and the roll's stopped, so a flag held beyond the grid carries only when
// a test steps it.
class ArrangerTabTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        view().getInfoBar().now = [] { return (juce::int64) 0; };
        roll().getCanvas().now = [this] { return rollClockMs; };

        song().setMarkers (defaultMarkers());
        setParameter (ParamIds::arpArrangerEnabled, 1.0f);
        setParameter (ParamIds::arpLength, 3.0f);

        view().getTabs().setCurrentTabIndex (1);
        settle();
        markShown();
    }

    SongModel& song() { return processor->getEditorContext().song; }
    ArrangerTab& tab() { return view().getArrangerTab(); }
    ArpRollView& roll() { return tab().getRollView(); }
    MarkerEditor& markerEditor() { return tab().getMarkerEditor(); }

    // What the info bar shows for a message with that key.
    static juce::String shown (const juce::String& text, const juce::String& key)
    {
        const auto description = describe (key);
        return description.isEmpty() ? text : text + " - " + description;
    }

    void rightClick (juce::Component& target, juce::Point<float> at)
    {
        click (target, at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    }

    // The middle of a page column in the roll grid, in the roll view.
    juce::Point<float> columnPoint (int column)
    {
        const auto& g = roll().getGeometry();
        return { g.columnX (column + 0.5), g.getGrid().getCentreY() };
    }

    juce::Point<float> flagPoint (int stepPos)
    {
        return roll().getGeometry().flagBounds (stepPos, roll().getPage()).toFloat().getCentre().translated (-4.0f, 0.0f);
    }

    void addMarker (int slot, int stepPos)
    {
        song().editMarkers ([slot, stepPos] (Markers& markers) {
            auto& m = markers[(size_t) slot];
            m.used = true;
            m.stepPos = stepPos;
            m.actions = { MarkerAction {} };
        });
    }

    // Runs the message loop until the marker editor has taken in every edit
    // and lists every marker of the model.
    void settle()
    {
        pumpUntil ([this] {
            const auto listed = MarkerEdits::listedSlots (song().markers(), MarkerEdits::lengthSteps (song()));
            return ! markerEditor().hasPendingChange() && markerEditor().getNumRows() == listed.size();
        });
        flushMessages();
    }

    // Reloads the views from the model, as after an undo.
    void reloadMarkers()
    {
        song().setMarkers (song().markers());
        flushMessages();
        settle();
        markShown();
    }

    juce::uint32 rollClockMs = 0;
};

#define EXPECT_SHOWN(text, key) EXPECT_EQ (infoText(), shown (text, key))
