/*
 * Looks up the marker in force at a playhead step and collects its parameter actions, leaving
 * every other entry empty.
 */
#include "editor/arp/ForcedValues.h"

#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"

ForcedValues forcedValuesAt (const SongModel& song, int playheadStep, bool showsPlayingScene)
{
    ForcedValues values {};

    if (! song.boolValue (ParamIds::arpArrangerEnabled) || ! showsPlayingScene)
        return values;

    const auto slot = Arrangement::activeMarkerAt (song.markers(), playheadStep);

    if (slot < 0)
        return values;

    // The kind is used as the array index, hence the range check; if two actions share a kind, the
    // later one wins.
    for (const auto& action : song.markers()[(size_t) slot].actions)
        if (action.action == ActionKind::param && action.paramKind >= 0 && action.paramKind < (int) values.size())
            values[(size_t) action.paramKind] = action.paramValue;

    return values;
}
