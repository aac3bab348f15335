#include "history/SnapshotDiff.h"

#include <algorithm>
#include <cmath>

namespace PwkUndo
{
namespace
{
// Gate moves smaller than this are slider noise, not an edit.
constexpr float gateTolerance = 0.0051f;

juce::uint16 sceneSettingsDiff (const Scene& a, const Scene& b)
{
    int bits = 0;

    const auto mark = [&bits] (bool differs, int bit)
    {
        if (differs)
            bits |= 1 << bit;
    };

    mark (a.inputEnabled != b.inputEnabled, SceneBit::inputEnabled);
    mark (a.bass != b.bass, SceneBit::bass);
    mark (a.chordType != b.chordType, SceneBit::chordType);
    mark (a.voicing != b.voicing, SceneBit::voicing);
    mark (a.octave != b.octave, SceneBit::octave);
    mark (a.arpEnabled != b.arpEnabled, SceneBit::arpEnabled);
    mark (a.mode != b.mode, SceneBit::mode);
    mark (a.chordRowType != b.chordRowType, SceneBit::chordRowType);
    mark (a.rate != b.rate || a.syncedRate != b.syncedRate, SceneBit::rate);
    mark (a.octaves != b.octaves, SceneBit::octaves);
    mark (std::abs (a.gate - b.gate) >= gateTolerance, SceneBit::gate);

    return (juce::uint16) bits;
}

bool hasBit (juce::uint32 bits, int bit) { return ((bits >> bit) & 1u) != 0; }

void takeUntouchedSettings (Scene& target, const Scene& current, juce::uint16 changed)
{
    const auto keep = [changed] (int bit) { return ! hasBit (changed, bit); };

    if (keep (SceneBit::inputEnabled)) target.inputEnabled = current.inputEnabled;
    if (keep (SceneBit::bass)) target.bass = current.bass;
    if (keep (SceneBit::chordType)) target.chordType = current.chordType;
    if (keep (SceneBit::voicing)) target.voicing = current.voicing;
    if (keep (SceneBit::octave)) target.octave = current.octave;
    if (keep (SceneBit::arpEnabled)) target.arpEnabled = current.arpEnabled;
    if (keep (SceneBit::mode)) target.mode = current.mode;
    if (keep (SceneBit::chordRowType)) target.chordRowType = current.chordRowType;

    if (keep (SceneBit::rate))
    {
        target.rate = current.rate;
        target.syncedRate = current.syncedRate;
    }

    if (keep (SceneBit::octaves)) target.octaves = current.octaves;
    if (keep (SceneBit::gate)) target.gate = current.gate;
}
} // namespace

ChangeMask diff (const SongSnapshot& a, const SongSnapshot& b)
{
    ChangeMask mask;
    const auto count = std::min ({ a.globals.size(), b.globals.size(), (size_t) 32 });

    for (size_t i = 0; i < count; ++i)
        if (std::not_equal_to<>() (a.globals[i], b.globals[i]))
            mask.global |= 1u << i;

    for (size_t i = 0; i < mask.scenes.size(); ++i)
        mask.scenes[i] = sceneSettingsDiff (a.scenes[i], b.scenes[i]);

    return mask;
}

bool equalContent (const SongSnapshot& a, const SongSnapshot& b)
{
    if (a.customScale != b.customScale || a.markers != b.markers)
        return false;

    for (size_t i = 0; i < a.scenes.size(); ++i)
    {
        const auto& sa = a.scenes[i];
        const auto& sb = b.scenes[i];

        if (sa.cells != sb.cells || sa.ccLanes != sb.ccLanes || sa.ties != sb.ties)
            return false;
    }

    return true;
}

SongSnapshot transferTarget (const SongSnapshot& stepSnapshot, const ChangeMask& mask, const SongSnapshot& current)
{
    auto target = stepSnapshot;
    const auto count = std::min (target.globals.size(), current.globals.size());

    for (size_t i = 0; i < count; ++i)
        if (i >= 32 || ! hasBit (mask.global, (int) i))
            target.globals[i] = current.globals[i];

    for (size_t i = 0; i < target.scenes.size(); ++i)
        takeUntouchedSettings (target.scenes[i], current.scenes[i], mask.scenes[i]);

    return target;
}
} // namespace PwkUndo
