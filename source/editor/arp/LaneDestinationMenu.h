#pragma once

#include "editor/widgets/ItemPickComboBox.h"
#include "generators/EditFeedback.h"

class EditorServices;

// What the lane row's destination menu holds and does: Off, Velocity, six named
// controllers and a custom CC number. A destination the other lane uses cannot
// be chosen. Message thread.
class LaneDestinationMenu final
{
public:
    LaneDestinationMenu (EditorServices& services, ItemPickComboBox& box);

    // Shows the edited lane's destination.
    void refresh (int editedLane);

    // Items 1..8 write their destination, 9 opens the CC number dialog.
    void pick (int id);

    // The destination an item stands for (-2 off, -1 velocity, a CC).
    static int destinationOfItem (int id) noexcept;
    // The item that shows a destination; 9 for a custom number.
    static int itemOfDestination (int destination) noexcept;
    // What choosing a lane's destination reports.
    static EditFeedback choiceFeedback (int lane, int destination);

    static constexpr int customItem = 9;

private:
    void openCcDialog();
    // Sets a lane's destination as the user's edit and reports it.
    void choose (int laneIndex, int newDestination);
    const char* laneParameter (int lane) const noexcept;
    int destination (int lane) const;

    EditorServices& services;
    ItemPickComboBox& box;
    int lane = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneDestinationMenu)
};
