/*
 * Rounds the live rate to an index and compares it with Free's.
 */
#include "model/SongRate.h"

#include "model/ParameterIds.h"
#include "model/SongModel.h"

bool songRateIsFree (const SongModel& song)
{
    return juce::roundToInt (song.plainValue (ParamIds::arpRate)) == ParamIds::freeRateIndex;
}
