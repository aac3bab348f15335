#include "generators/GridEdit.h"

#include "generators/PatternGenerator.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"
#include "model/SongRate.h"

#include <algorithm>
#include <vector>

namespace GridEdit
{
namespace
{
using Row = std::array<int, gridColumns>;

template <typename Rows>
void rotate (Rows& rows, int direction)
{
    for (auto& row : rows)
    {
        const auto old = row;

        for (int i = 0; i < gridColumns; ++i)
            row[(size_t) i] = old[(size_t) ((i - direction + gridColumns) % gridColumns)];
    }
}

// Mirrors the first length columns of one row; a tied note keeps the columns
// it held, so a note covering j..j+h ends up covering L-1-j-h .. L-1-j.
void reverseRow (Row& cells, Row& ties, int length, bool tiesOn)
{
    struct MovedNote
    {
        int value = 0;
        int start = 0;
        int hold = 0;
    };

    std::vector<MovedNote> moved;

    for (int j = 0; j < length; ++j)
    {
        if (cells[(size_t) j] == 0)
            continue;

        int hold = 0;

        if (tiesOn)
        {
            for (int k = 1; k < length; ++k)
            {
                const auto column = (size_t) ((j + k) % length);

                if (cells[column] != 0 || ties[column] == 0)
                    break;

                ++hold;
            }
        }

        const auto start = ((length - 1 - j - hold) % length + length) % length;
        moved.push_back ({ cells[(size_t) j], start, hold });
    }

    for (int j = 0; j < length; ++j)
    {
        cells[(size_t) j] = 0;
        ties[(size_t) j] = 0;
    }

    for (const auto& note : moved)
        cells[(size_t) note.start] = note.value;

    for (const auto& note : moved)
    {
        if (note.hold <= 0)
            continue;

        auto gap = length;

        for (int k = 1; k < length; ++k)
        {
            if (cells[(size_t) ((note.start + k) % length)] != 0)
            {
                gap = k;
                break;
            }
        }

        const auto span = juce::jmin (gap - 1, note.hold);

        for (int k = 1; k <= span; ++k)
            ties[(size_t) ((note.start + k) % length)] = 1;

        for (int k = span + 1; k < length; ++k)
        {
            const auto column = (size_t) ((note.start + k) % length);

            if (cells[column] != 0 || ties[column] == 0)
                break;

            ties[column] = 0;
        }
    }
}
} // namespace

EditFeedback copyGrid (const SongModel& song, bool follow, GridClipboard& clipboard)
{
    clipboard.scene = song.captureLiveScene();
    clipboard.gridLength = song.intValue (ParamIds::arpGridLength);
    clipboard.complex = song.boolValue (ParamIds::arpComplex);
    clipboard.follow = follow;
    clipboard.filled = true;
    return { "Copied", "action.copy" };
}

EditFeedback pasteFeedback (const GridClipboard& clipboard)
{
    if (! clipboard.filled)
        return { "Paste: empty", "action.paste_empty" };

    return { "Pasted", "action.paste" };
}

bool pasteGrid (SongModel& song, const GridClipboard& clipboard)
{
    using namespace ParamIds;

    if (! clipboard.filled)
        return false;

    const ScopedModelPush push (song);

    // The pasted scene follows the song's Free rate. A copied Free rate
    // carries no synced rate of its own here: it keeps the song's remembered
    // one. Applying a Free scene sets the remembered rate from its syncedRate.
    auto scene = clipboard.scene;

    if (scene.rate == freeRateIndex)
        scene.syncedRate = song.rememberedSyncedRate();

    scene.followSongRate (songRateIsFree (song));

    song.applySceneToLive (scene);
    song.setPlainValue (arpComplex, clipboard.complex ? 1.0f : 0.0f);
    song.setPlainValue (arpGridLength, (float) clipboard.gridLength);
    return true;
}

EditFeedback shiftGrid (SongModel& song, int direction)
{
    direction = direction < 0 ? -1 : 1;

    const auto length = PatternGenerator::gridLengthOf (song);

    song.editLive ([direction, length] (LiveLayer& live) {
        rotate (live.cells, direction);
        rotate (live.ties, direction);
        rotate (live.lanes, direction);
        normaliseAllTies (live.cells, live.ties, length);
    });

    if (direction < 0)
        return { juce::String (juce::CharPointer_UTF8 ("Shifted \xe2\x86\x90")), "action.shift_left" };

    return { juce::String (juce::CharPointer_UTF8 ("Shifted \xe2\x86\x92")), "action.shift_right" };
}

EditFeedback reverseGrid (SongModel& song)
{
    const auto length = PatternGenerator::gridLengthOf (song);
    const auto tiesOn = song.boolValue (ParamIds::arpTies);

    const auto singleVoice = ! song.boolValue (ParamIds::arpComplex);

    song.editLive ([length, tiesOn, singleVoice] (LiveLayer& live) {
        for (size_t row = 0; row < (size_t) gridRows; ++row)
            reverseRow (live.cells[row], live.ties[row], length, tiesOn);

        if (singleVoice)
            enforceSingleVoice (live.cells, live.ties, length);

        for (auto& lane : live.lanes)
            std::reverse (lane.begin(), lane.begin() + length);
    });
    return { "Reversed", "action.reverse" };
}

EditFeedback clearGrid (SongModel& song)
{
    song.editLive ([] (LiveLayer& live) {
        for (auto& row : live.cells)
            row.fill (0);

        for (auto& row : live.ties)
            row.fill (0);

        live.lanes = emptyLanes();
    });
    return { "Cleared", "action.clear" };
}

void normaliseTies (const Row& cells, Row& ties, int gridLength)
{
    const auto length = juce::jlimit (1, gridColumns, gridLength);

    // A flag on a lit cell means nothing wherever it is.
    for (size_t x = 0; x < cells.size(); ++x)
        if (cells[x] != 0)
            ties[x] = 0;

    const auto flags = ties;

    for (int x = 0; x < length; ++x)
    {
        if (flags[(size_t) x] == 0)
            continue;

        bool reachesNote = false;

        for (int k = 1; k < length; ++k)
        {
            const auto column = (size_t) ((x - k + length) % length);

            if (cells[column] != 0)
            {
                reachesNote = true;
                break;
            }

            if (flags[column] == 0)
                break;
        }

        if (! reachesNote)
            ties[(size_t) x] = 0;
    }
}

void normaliseAllTies (const GridCells& cells, GridTies& ties, int gridLength)
{
    for (size_t row = 0; row < (size_t) gridRows; ++row)
        normaliseTies (cells[row], ties[row], gridLength);
}

bool enforceSingleVoice (GridCells& cells, GridTies& ties, int gridLength)
{
    bool changed = false;

    for (auto row : { GridRow::degreeA, GridRow::degreeB })
    {
        for (auto& cell : cells[(size_t) row])
        {
            changed = changed || cell != 0;
            cell = 0;
        }
    }

    for (size_t column = 0; column < (size_t) gridColumns; ++column)
    {
        bool kept = false;

        for (auto row = (size_t) GridRow::degree; row < (size_t) gridRows; ++row)
        {
            auto& cell = cells[row][column];

            if (cell == 0)
                continue;

            if (kept)
            {
                cell = 0;
                changed = true;
            }

            kept = true;
        }
    }

    if (changed)
        normaliseAllTies (cells, ties, gridLength);

    return changed;
}

bool enforceSingleVoice (SongModel& song)
{
    auto live = song.liveLayer();

    if (! enforceSingleVoice (live.cells, live.ties, PatternGenerator::gridLengthOf (song)))
        return false;

    song.setLiveLayer (live);
    return true;
}
} // namespace GridEdit
