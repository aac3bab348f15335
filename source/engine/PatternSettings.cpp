/*
 * Turns a scene and the song-wide settings into the bounded values the arp works with.
 * makePatternSettings limits the choices and calls setColumnVoices, which packs each grid column
 * into a short list of voice codes with a parallel list of their rows. Readers such as
 * columnHasVoiceInRow walk that list up to the end code.
 */
#include "engine/PatternSettings.h"

#include "engine/ArpOrder.h"
#include "engine/StepTiming.h"

#include <juce_core/juce_core.h>

ChordSettings PatternSettings::chordSettings() const noexcept
{
    ChordSettings chord;
    chord.chordType = chordType;
    chord.voicing = voicing;
    chord.bass = bass;
    chord.octave = octave;
    chord.inputEnabled = inputEnabled;
    return chord;
}

bool PatternSettings::columnHasVoiceInRow (int column, int row) const noexcept
{
    const auto& codes = columnVoices[(size_t) column];
    const auto& rows = voiceRows[(size_t) column];

    // The size check comes first because a full column has no end code. The column itself is not
    // checked, so it must be a valid index.
    for (size_t v = 0; v < codes.size() && codes[v] != VoiceCode::end; ++v)
        if (rows[v] == row)
            return true;

    return false;
}

namespace
{
int voiceCodeFor (int row, int cell) noexcept
{
    switch (row)
    {
        case GridRow::chord: return VoiceCode::chord;
        case GridRow::step:  return VoiceCode::step;
        case GridRow::root:  return VoiceCode::root;
        default:             return cell + VoiceCode::degreeOffset;
    }
}
} // namespace

void setColumnVoices (PatternSettings& settings, const GridCells& cells) noexcept
{
    for (size_t column = 0; column < (size_t) gridColumns; ++column)
    {
        // Filling with the end code first terminates the list wherever the voices stop, and clears
        // what an earlier call left.
        auto& codes = settings.columnVoices[column];
        auto& rows = settings.voiceRows[column];
        codes.fill (VoiceCode::end);
        rows.fill (-1);

        size_t count = 0;

        // Rows are taken from 0 upwards, so when a column has more than maxColumnVoices voices,
        // the higher rows are left out.
        for (int row = 0; row < gridRows && count < (size_t) maxColumnVoices; ++row)
        {
            const auto cell = cells[(size_t) row][column];

            if (cell == 0)
                continue;

            const auto code = voiceCodeFor (row, cell);

            // A degree cell whose shifted value equals the end code is skipped, since storing it
            // would hide the voices after it.
            if (code == VoiceCode::end)
                continue;

            codes[count] = code;
            rows[count] = row;
            ++count;
        }
    }
}

PatternSettings makePatternSettings (const Scene& scene, const SongWideSettings& songWide) noexcept
{
    PatternSettings s;
    s.chordType = juce::jlimit (0, ChordType::numChoices - 1, scene.chordType);
    s.voicing = juce::jlimit (0, Voicing::numChoices - 1, scene.voicing);
    s.bass = juce::jlimit (0, BassOption::numChoices - 1, scene.bass);
    s.octave = juce::jlimit (-2, 2, scene.octave);
    s.mode = juce::jlimit (0, ArpMode::numChoices - 1, scene.mode);
    s.rate = juce::jlimit (0, StepTiming::freeRate, scene.rate);
    s.freeHz = songWide.freeHz;
    s.octaves = juce::jlimit (1, 6, scene.octaves);
    // Copied without a limit, as is freeHz, unlike the choices and counts around them.
    s.gate = scene.gate;
    s.lengthBars = juce::jlimit (1, 16, songWide.lengthBars);
    s.inputEnabled = scene.inputEnabled;
    s.chordRowType = juce::jlimit (0, ChordRowType::numChoices - 1, scene.chordRowType);
    s.gridLength = juce::jlimit (1, gridColumns, songWide.gridLength);
    setColumnVoices (s, scene.cells);
    s.ties = scene.ties;
    s.tiesEnabled = songWide.tiesEnabled;
    return s;
}
