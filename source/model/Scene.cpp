/*
 * Builds default grids and lanes and holds the rate and click-cycle rules for scenes. Slots pass
 * through followSongRate whenever the song's rate may have moved between Free and synced, and
 * limitSyncedRate keeps the remembered rate a valid synced index.
 */
#include "model/Scene.h"

#include <juce_core/juce_core.h>

#include <algorithm>

GridCells defaultCells()
{
    GridCells cells {};
    cells[GridRow::step].fill (1);
    return cells;
}

CcLanes emptyLanes()
{
    CcLanes lanes {};
    for (auto& lane : lanes)
        lane.fill (-1);
    return lanes;
}

int limitSyncedRate (int rate) noexcept
{
    return juce::jlimit (0, ParamIds::lastSyncedRateIndex, rate);
}

void Scene::followSongRate (bool songRateIsFree) noexcept
{
    if (songRateIsFree && rate != ParamIds::freeRateIndex)
    {
        // Saved before rate is overwritten, since this is the only copy to return to: rate 3
        // becomes Free with syncedRate 3, and later 3 again.
        syncedRate = limitSyncedRate (rate);
        rate = ParamIds::freeRateIndex;
    }
    else if (! songRateIsFree && rate == ParamIds::freeRateIndex)
    {
        rate = limitSyncedRate (syncedRate);
    }
}

int Scene::syncedRateFallback() const noexcept
{
    return rate == ParamIds::freeRateIndex ? ParamSpecs::arpRate.defaultInt() : rate;
}

bool Scene::operator== (const Scene& other) const
{
    return inputEnabled == other.inputEnabled && bass == other.bass && chordType == other.chordType
        && voicing == other.voicing && octave == other.octave && arpEnabled == other.arpEnabled
        && mode == other.mode && chordRowType == other.chordRowType && rate == other.rate
        && syncedRate == other.syncedRate && std::equal_to<>() (freeHz, other.freeHz) && octaves == other.octaves
        && std::equal_to<>() (gate, other.gate) && cells == other.cells && ccLanes == other.ccLanes && ties == other.ties;
}

// With scaleSize 7 the cycle is 0, 1 to 7, 8, 0. With 12, 7 skips to 9 and runs to 13, then 8 and
// 0.
int nextDegreeCellValue (int value, int scaleSize)
{
    if (value == 0)
        return 1;

    if (value == 8)
        return 0;

    const auto n = value < 8 ? value + 1 : value;

    if (n - 1 >= scaleSize)
        return 8;

    const auto m = std::min (n, 12);
    return m < 8 ? m : m + 1;
}
