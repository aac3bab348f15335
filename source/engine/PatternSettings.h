#pragma once

#include "engine/Chords.h"
#include "model/Scene.h"

#include <array>

// Codes of the voices a grid column plays, in the order rows 0..5 are read.
namespace VoiceCode
{
inline constexpr int end = 0;
inline constexpr int step = 1;
inline constexpr int root = 2;
inline constexpr int chord = 3;
inline constexpr int degreeOffset = 9; // a Degree cell of value v plays code v + 9
} // namespace VoiceCode

inline constexpr int maxColumnVoices = 5;

using ColumnVoices = std::array<std::array<int, maxColumnVoices + 1>, gridColumns>;

// The values one stretch of steps renders with that do not change inside
// the whole song: they come from the render input, not from a scene.
struct SongWideSettings
{
    float freeHz = 2.0f;
    int lengthBars = 4;      // 1..16
    int gridLength = 16;     // 1..16
    bool tiesEnabled = false;
};

// What one rendered stretch of steps needs: the per-scene settings of the
// scene in force (with any marker overrides), its grid as per-column voice
// lists and the song-wide values. A plain record.
struct PatternSettings
{
    int chordType = ChordType::triad;
    int voicing = Voicing::close;
    int bass = BassOption::none;
    int octave = 0;
    int mode = 0;
    int rate = 3;
    float freeHz = 2.0f;
    int octaves = 1;
    float gate = 0.5f;
    int lengthBars = 4;
    bool inputEnabled = true;
    int chordRowType = ChordRowType::matchChordType;
    int gridLength = 16;

    // Per column: the voice codes, ended by VoiceCode::end, and the grid row
    // each voice came from (-1 past the end).
    ColumnVoices columnVoices {};
    ColumnVoices voiceRows {};

    GridTies ties {};
    bool tiesEnabled = false;

    ChordSettings chordSettings() const noexcept;

    // True when some voice of the column comes from the row.
    bool columnHasVoiceInRow (int column, int row) const noexcept;
    bool columnHasVoice (int column) const noexcept { return columnVoices[(size_t) column][0] != VoiceCode::end; }
};

// Fills columnVoices and voiceRows from a grid: rows 0..5 in order, every
// lit cell one voice, at most five per column (so with all six rows lit the
// Root row's voice is dropped). A Degree cell of -9 would read as the list
// end and is skipped.
void setColumnVoices (PatternSettings& settings, const GridCells& cells) noexcept;

// The settings of a scene (the live layer captured as a Scene, or a slot)
// completed with the song-wide values; out-of-range numbers are limited.
PatternSettings makePatternSettings (const Scene& scene, const SongWideSettings& songWide) noexcept;
