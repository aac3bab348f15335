/*
 * Turns a PatternPreview into MIDI one block at a time, in two modes that share the list of
 * sounding pitches. The synced mode maps the block onto the loop in samples, cuts it where the
 * loop wraps and hands each piece to segment(). The free mode counts steps in a growing phase kept
 * by the caller and plays notes by step number, without swing. Note ends that fall outside the
 * current piece wait in a list until a later call reaches them, so blocks must be passed in
 * playing order, and flush() ends what still sounds.
 */
#pragma once

#include "engine/PatternPreview.h"
#include "engine/StepTiming.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

// The players written the plain way: every note and lane event of the
// pattern is looked at in every block. The engine must send exactly what
// this sends. Block segments are cut as the engine cuts them (each block
// edge located on the loop on its own), so the two meet at the same edges.
class ReferencePlayer
{
public:
    // Works from the sounding pitches, not the pending ends. With a null buffer the notes are
    // forgotten without a note-off. previousL is kept.
    void flush (juce::MidiBuffer* out, int channel)
    {
        if (out != nullptr)
            for (auto p : sounding)
                out->addEvent (juce::MidiMessage::noteOff (channel, p, (juce::uint8) 0), 0);

        sounding.clear();
        pendingOffs.clear();
        freePendingOffs.clear();
    }

    void playSynced (const PatternPreview& pattern, double a, double b, double catchUpFrom, double e, float swing,
                     int n, int channel, bool notesAllowed, juce::MidiBuffer& out)
    {
        if (e <= 0.0 || n < 1)
            return;

        const auto L = (double) std::max (pattern.length, 1);
        last = n - 1;

        // A longer loop: pending ends keep the time they have left.
        if (previousL > 0.0 && L > previousL)
        {
            // Example with the loop growing from 16 to 32 at a = 20: the old position is 4 and the
            // new one 20, so an end at 6 has 2 left and moves to 22.
            const auto oldPosition = std::fmod (a, previousL) < 0.0 ? std::fmod (a, previousL) + previousL : std::fmod (a, previousL);
            const auto newPosition = std::fmod (a, L) < 0.0 ? std::fmod (a, L) + L : std::fmod (a, L);

            for (auto& off : pendingOffs)
            {
                auto remaining = off.end - oldPosition;

                if (remaining < 0.0)
                    remaining += previousL;

                off.end = newPosition + remaining >= L ? newPosition + remaining - L : newPosition + remaining;
            }
        }

        previousL = L;

        for (size_t i = 0; i < pendingOffs.size();)
        {
            // Stored ends lie below the loop length, so this happens when the loop has become
            // shorter. No segment would reach such an end and the note would hang, so it stops on
            // the first sample.
            if (pendingOffs[i].end >= L)
            {
                noteOff (out, channel, pendingOffs[i].pitch, 0);
                pendingOffs.erase (pendingOffs.begin() + (long) i);
            }
            else
            {
                ++i;
            }
        }

        // A block's window starts half a sample before its first sample, so
        // that every position falls in the block of its nearest sample.
        const auto windowStart = a - 0.5 / e;

        if (notesAllowed && windowStart > catchUpFrom)
        {
            // Looks back one loop at most, so a note is not started twice.
            const auto u = windowStart - std::min (L, windowStart - catchUpFrom);

            for (const auto& note : pattern.notes)
            {
                // First repeat of the note at or after u. With L = 16, u = 16.5 and windowStart =
                // 17.5, a note at 1 of length 1 gives 17: it began before the window and lasts
                // until 18, so it starts late, on sample 0.
                const auto s2 = note.start + L * std::ceil ((u - note.start) / L);

                if (u <= s2 && s2 < windowStart && windowStart < s2 + note.length && note.pitch >= 0 && note.pitch <= 127)
                {
                    noteOn (out, channel, note.pitch, note.velocity, 0);
                    pendingOffs.push_back ({ wrap (note.start + note.length, L), note.pitch });
                }
            }
        }

        const auto C = L * e;
        // With a loop of 96000 samples, a block of 200 from sample 95900 runs from offset 95899.5
        // in pass 0 to 99.5 in pass 1. The second piece gets K = 100.5, so a note at the loop
        // start lands on floor (100.5) = 100.
        const auto start = loopPoint (a * e - 0.5, C);
        const auto end = loopPoint (b * e - 0.5, C);

        if (end.pass == start.pass)
        {
            if (end.offset > start.offset)
                segment (pattern, start.offset, end.offset, 0.0, e, swing, channel, notesAllowed, out);

            return;
        }

        if (end.pass < start.pass)
            return;

        segment (pattern, start.offset, C, 0.0, e, swing, channel, notesAllowed, out);

        for (double pass = 1.0; pass <= end.pass - start.pass; pass += 1.0)
            segment (pattern, 0.0, pass == end.pass - start.pass ? end.offset : C, pass * C - start.offset,
                     e, swing, channel, notesAllowed, out);
    }

    void playFree (const PatternPreview& pattern, double& phase, int& counter, float hzIn, int n, double sr,
                   int channel, juce::MidiBuffer& out)
    {
        if (n < 1)
            return;

        const auto hz = (double) juce::jlimit (0.1f, 50.0f, hzIn);
        last = n - 1;
        const auto p0 = phase;
        const auto p1 = p0 + n * hz / sr;
        phase = p1;
        const auto Q = std::max (pattern.cycleLength, 1);
        // The cycle may have shrunk since the last block, so the counter is brought back into 0 to
        // Q - 1.
        counter = ((counter % Q) + Q) % Q;

        // The block starts inside a step whose notes are already out. The counter points at the
        // next step, so the rest of the lane events come from the step before it.
        if (p0 != std::floor (p0))
            freeLanes (pattern, (counter + Q - 1) % Q, std::ceil (p0) - 1.0, p0, std::min (p1, std::ceil (p0)), p0, hz, sr, channel, out);

        // A step exactly at p1 is left to the next block: from 2.4 to 4.0 just step 3 starts here,
        // and step 4 opens the following block on sample 0.
        for (auto h = std::ceil (p0); h <= std::ceil (p1) - 1.0; h += 1.0)
        {
            const auto m = clampSample (std::round ((h - p0) / hz * sr), last);

            for (size_t i = 0; i < freePendingOffs.size();)
            {
                // Ends due by this step go out before its notes, so a full-length note is released
                // before the same pitch is struck again. The small margin absorbs rounding, and
                // the limit m keeps the note-off from landing after the step.
                if (freePendingOffs[i].end < h + 0.0001)
                {
                    noteOff (out, channel, freePendingOffs[i].pitch, clampSample (std::round ((freePendingOffs[i].end - p0) / hz * sr), m));
                    freePendingOffs.erase (freePendingOffs.begin() + (long) i);
                }
                else
                {
                    ++i;
                }
            }

            for (const auto& note : pattern.notes)
            {
                if (note.stepNumber == counter && note.pitch >= 0 && note.pitch <= 127)
                {
                    noteOn (out, channel, note.pitch, note.velocity, m);
                    // Counted in steps of the running phase and not wrapped: length 0.5 in a step
                    // of 2 ends a quarter step after h.
                    freePendingOffs.push_back ({ h + note.length / std::max (note.stepLength, 0.000001), note.pitch });
                }
            }

            freeLanes (pattern, counter, h, h, std::min (p1, h + 1.0), p0, hz, sr, channel, out);
            counter = (counter + 1) % Q;
        }

        for (size_t i = 0; i < freePendingOffs.size();)
        {
            if (freePendingOffs[i].end < p1)
            {
                noteOff (out, channel, freePendingOffs[i].pitch, clampSample (std::round ((freePendingOffs[i].end - p0) / hz * sr), last));
                freePendingOffs.erase (freePendingOffs.begin() + (long) i);
            }
            else
            {
                ++i;
            }
        }
    }

    size_t numSounding() const { return sounding.size(); }

private:
    // The end is a loop position in 16ths in pendingOffs, but a phase in steps in freePendingOffs,
    // so the two lists can't be merged.
    struct Off
    {
        double end;
        int pitch;
    };

    struct LoopPoint
    {
        double pass;
        double offset;
    };

    // Splits a sample position into whole loops and the rest. Positions before zero belong to
    // earlier passes: -0.5 with C = 96000 gives pass -1 and offset 95999.5.
    static LoopPoint loopPoint (double samples, double C)
    {
        auto offset = std::fmod (samples, C);

        if (offset < 0.0)
            offset += C;

        // Adding C to a tiny negative rest can round to C itself, which would lie outside the
        // loop.
        if (! (offset < C))
            offset = 0.0;

        return { std::round ((samples - offset) / C), offset };
    }

    static double wrap (double end, double L) { return end >= L ? std::fmod (end, L) : end; }

    static int clampSample (double r, int lastSample)
    {
        // Written as a negation so that NaN gives 0 too. The upper limit is checked before the
        // cast, as a double too large for an int must not be converted.
        if (! (r > 0.0))
            return 0;

        return r >= lastSample ? lastSample : (int) r;
    }

    // The first span holding the position decides. A position outside the spans takes the player's
    // own swing.
    static double swingOf (const PatternPreview& pattern, double position, float swing)
    {
        const auto step = (int) std::floor (position);

        for (const auto& span : pattern.chordSpans)
            if (span.fromStep <= step && step < span.toStep)
                return span.swing >= 0.0f ? (double) std::min (span.swing, 1.0f) : (double) juce::jlimit (0.0f, 1.0f, swing);

        return (double) juce::jlimit (0.0f, 1.0f, swing);
    }

    static double swungSamples (const PatternPreview& pattern, double position, float swing, double e)
    {
        return StepTiming::swingPosition (position, swingOf (pattern, position, swing)) * e;
    }

    void segment (const PatternPreview& pattern, double I, double J, double K, double e, float swing, int channel,
                  bool notesAllowed, juce::MidiBuffer& out)
    {
        const auto L = (double) std::max (pattern.length, 1);

        for (size_t i = 0; i < pendingOffs.size();)
        {
            const auto P = swungSamples (pattern, pendingOffs[i].end, swing, e);

            if (I <= P && P < J)
            {
                noteOff (out, channel, pendingOffs[i].pitch, clampSample (std::floor (P - I + K), last));
                pendingOffs.erase (pendingOffs.begin() + (long) i);
            }
            else
            {
                ++i;
            }
        }

        if (notesAllowed)
        {
            for (const auto& note : pattern.notes)
            {
                const auto P = swungSamples (pattern, note.start, swing, e);

                if (! (I <= P && P < J) || note.pitch < 0 || note.pitch > 127)
                    continue;

                noteOn (out, channel, note.pitch, note.velocity, clampSample (std::floor (P - I + K), last));
                const Off off { wrap (note.start + note.length, L), note.pitch };
                // The end takes the swing of the span it falls in, which may differ from that of
                // the start.
                const auto W = swungSamples (pattern, off.end, swing, e);

                // An end wrapped past the loop end lies before the start, so it waits for a later
                // segment.
                if (P <= W && W < J)
                    noteOff (out, channel, off.pitch, clampSample (std::floor (W - I + K), last));
                else
                    pendingOffs.push_back (off);
            }
        }

        for (const auto& cc : pattern.ccEvents)
        {
            const auto P = swungSamples (pattern, cc.time, swing, e);

            if (I <= P && P < J)
                out.addEvent (juce::MidiMessage::controllerEvent (channel, juce::jlimit (0, 127, cc.controller), juce::jlimit (0, 127, cc.value)),
                              clampSample (std::floor (P - I + K), last));
        }
    }

    // Sends the lane events of step k between phases h0 and h1, where h is the phase at which the
    // step began. Pattern time is stretched to one step: with F = 2, G = 2 and h = 5, an event at
    // time 3 falls at phase 5.5.
    void freeLanes (const PatternPreview& pattern, int k, double h, double h0, double h1, double p0, double hz, double sr,
                    int channel, juce::MidiBuffer& out)
    {
        if (k < 0 || k >= (int) pattern.stepTimes.size())
            return;

        const auto F = pattern.stepTimes[(size_t) k];
        const auto G = (k + 1 < (int) pattern.stepTimes.size() ? pattern.stepTimes[(size_t) k + 1] : (double) pattern.length) - F;

        if (G <= 0.0)
            return;

        const auto from = F + (h0 - h) * G;
        const auto to = F + (h1 - h) * G;

        for (const auto& cc : pattern.ccEvents)
        {
            if (cc.time < from)
                continue;

            // Relies on the lane events being sorted by time.
            if (cc.time >= to)
                break;

            out.addEvent (juce::MidiMessage::controllerEvent (channel, juce::jlimit (0, 127, cc.controller), juce::jlimit (0, 127, cc.value)),
                          clampSample (std::round (((cc.time - F) / G + h - p0) / hz * sr), last));
        }
    }

    void noteOn (juce::MidiBuffer& out, int channel, int pitch, int velocity, int sample)
    {
        // Velocity stays at 1 or more because MIDI reads a note-on with velocity 0 as a note-off.
        out.addEvent (juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) juce::jlimit (1, 127, velocity)), sample);
        sounding.push_back (pitch);
    }

    void noteOff (juce::MidiBuffer& out, int channel, int pitch, int sample)
    {
        out.addEvent (juce::MidiMessage::noteOff (channel, pitch, (juce::uint8) 0), sample);

        for (auto it = sounding.begin(); it != sounding.end(); ++it)
        {
            // Removes one entry only: the same pitch may sound twice, and each start needs its own
            // note-off.
            if (*it == pitch)
            {
                sounding.erase (it);
                break;
            }
        }
    }

    std::vector<int> sounding;
    std::vector<Off> pendingOffs, freePendingOffs;
    int last = 0;
    // Zero until the first synced block, which therefore moves no pending ends.
    double previousL = 0.0;
};
