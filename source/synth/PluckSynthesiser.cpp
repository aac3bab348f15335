#include "synth/PluckSynthesiser.h"

#include <algorithm>
#include <array>

juce::SynthesiserVoice* PluckSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                                            int, int midiNoteNumber) const
{
    // Oldest notes go first; the lowest and highest held notes are protected
    // unless they have already been released.
    std::array<juce::SynthesiserVoice*, maxVoices> candidates {};
    size_t numCandidates = 0;
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    for (auto* voice : voices)
    {
        if (numCandidates == candidates.size() || ! voice->canPlaySound (soundToPlay))
            continue;

        candidates[numCandidates++] = voice;

        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();

            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    const auto first = candidates.begin();
    const auto last = first + static_cast<std::ptrdiff_t> (numCandidates);
    std::sort (first, last, [] (const auto* a, const auto* b) { return a->wasStartedBefore (*b); });

    if (top == low)
        top = nullptr;

    const auto oldestWhere = [first, last] (auto&& predicate) -> juce::SynthesiserVoice*
    {
        const auto found = std::find_if (first, last, predicate);
        return found != last ? *found : nullptr;
    };

    const auto unprotected = [low, top] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    if (auto* v = oldestWhere ([midiNoteNumber] (const auto* voice) { return voice->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;

    if (auto* v = oldestWhere ([&] (const auto* voice) { return unprotected (voice) && voice->isPlayingButReleased(); }))
        return v;

    if (auto* v = oldestWhere ([&] (const auto* voice) { return unprotected (voice) && ! voice->isKeyDown(); }))
        return v;

    if (auto* v = oldestWhere (unprotected))
        return v;

    return top != nullptr ? top : low;
}
