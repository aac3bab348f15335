#include "editor/arp/LaneDestinationMenu.h"

#include "editor/EditorServices.h"
#include "editor/arp/LaneDestinations.h"
#include "editor/arp/ParameterGesture.h"
#include "editor/widgets/InlineDialog.h"
#include "model/ParameterIds.h"

LaneDestinationMenu::LaneDestinationMenu (EditorServices& editorServices,
                                          ItemPickComboBox& comboBox)
    : services (editorServices), box (comboBox)
{
    for (int id = 1; id <= namedLaneDestinations; ++id)
        box.addItem (laneDestinations[id - 1].menuText, id);

    box.addItem ("Custom...", customItem);
    box.setJustificationType (juce::Justification::centredRight);

    box.isActionItem = [] (int id) { return id == customItem; };
    box.onItemPicked = [this] (int id) { pick (id); };
    box.itemText = [this] (int id, const juce::String& text) -> juce::String {
        if (id >= 1 && id <= namedLaneDestinations)
            return laneDestinations[id - 1].fullText;

        if (id == customItem)
        {
            const auto current = destination (lane);
            return itemOfDestination (current) == customItem
                       ? "Custom (CC" + juce::String (current) + ")..."
                       : "Custom...";
        }

        return text;
    };
}

int LaneDestinationMenu::destinationOfItem (int id) noexcept
{
    return id >= 1 && id <= namedLaneDestinations ? laneDestinations[id - 1].destination : -2;
}

EditFeedback LaneDestinationMenu::choiceFeedback (int lane, int destination)
{
    const auto prefix = "Modulation Lane " + juce::String (lane + 1) + ": ";
    const auto id = itemOfDestination (destination);

    if (id == customItem)
        return { prefix + "CC" + juce::String (destination), "arpcclanenumber.custom" };

    const auto& entry = laneDestinations[id - 1];
    return { prefix + entry.feedbackName, juce::String ("arpcclanenumber.") + entry.keySuffix };
}

int LaneDestinationMenu::itemOfDestination (int destination) noexcept
{
    for (int id = 1; id <= namedLaneDestinations; ++id)
        if (laneDestinations[id - 1].destination == destination)
            return id;

    return customItem;
}

const char* LaneDestinationMenu::laneParameter (int laneIndex) const noexcept
{
    return laneIndex == 0 ? ParamIds::arpCcLaneNumber
                          : ParamIds::arpCcLane2Number;
}

int LaneDestinationMenu::destination (int laneIndex) const
{
    return services.context().song.parameterIndex (laneParameter (laneIndex));
}

void LaneDestinationMenu::refresh (int editedLane)
{
    lane = editedLane;
    const auto current = destination (lane);
    const auto other = destination (1 - lane);

    for (int id = 1; id <= namedLaneDestinations; ++id)
    {
        box.changeItemText (id, laneDestinations[id - 1].menuText);
        // Off stays open to both lanes; any real destination only to one.
        box.setItemEnabled (id, id == 1 || laneDestinations[id - 1].destination != other);
    }

    const auto selected = itemOfDestination (current);
    box.changeItemText (customItem, selected == customItem
                                        ? "CC" + juce::String (current)
                                        : juce::String ("Custom..."));
    box.setSelectedId (selected, juce::dontSendNotification);
    box.setText (box.getItemText (selected - 1), juce::dontSendNotification);
}

void LaneDestinationMenu::pick (int id)
{
    if (id == customItem)
    {
        openCcDialog();
        return;
    }

    if (id >= 1 && id <= namedLaneDestinations)
        choose (lane, destinationOfItem (id));
}

void LaneDestinationMenu::choose (int laneIndex, int newDestination)
{
    setParameterAsGesture (services.context().parameters, laneParameter (laneIndex),
                           (float) newDestination);
    const auto feedback = choiceFeedback (laneIndex, newDestination);
    services.postMessage (feedback.text, feedback.key);
}

void LaneDestinationMenu::openCcDialog()
{
    const auto current = juce::jlimit (0, 127, destination (lane));
    auto& dialog =
        services.showInlineDialog ("CC Number", "Enter a MIDI CC number (0-127):");
    dialog.addTextEditor ("cc", juce::String (current), "CC #");
    dialog.addButton ("OK", 1);
    dialog.addButton ("Cancel", 0);

    juce::Component::SafePointer<ItemPickComboBox> safeBox (&box);
    const auto editedLane = lane;

    // The menu's owner may be gone by the time the dialog ends.
    dialog.onResult = [this, safeBox, editedLane] (int result,
                                                   InlineDialog* self) {
        if (result == 1 && safeBox != nullptr)
        {
            // Input that is not a number reads as 0.
            const auto number =
                juce::jlimit (0, 127, self->getText ("cc").getIntValue());
            const auto otherLane = 1 - editedLane;

            if (number == destination (otherLane))
                services.postMessage ("Modulation Lane " + juce::String (editedLane + 1) + ": CC" + juce::String (number) + " is taken by lane " + juce::String (otherLane + 1),
                                      "action.cc_lane_taken");
            else
                choose (editedLane, number);
        }

        self->close();
    };
}
