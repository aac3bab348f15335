#pragma once

// The transport as the last block saw it. A plain record owned by the audio
// thread.
struct TransportState
{
    double sampleRate = 44100.0;
    double tempo = 120.0;
    double position = 0.0; // samples
    // The musical position in 16ths: the host's quarter notes times four
    // when it gives them (tempo changes then move no step), else the
    // sample position at the current tempo.
    double step = 0.0;
    bool musical = false; // step comes from the host's quarter notes
    // The samples carry on exactly from the last block: whatever the
    // musical position did meanwhile, the host did not jump.
    bool samplesFollowOn = false;
    bool playing = false;
    // The host's loop, in 16ths of the musical position, while it loops.
    bool looping = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;
    double samplesPerBeat = 22050.0;
    double samplesPerBar = 88200.0;
    // Through a tempo ramp the host does not report, how the 16ths per
    // sample change per sample; samplesPerBar is the ramp's across the
    // block. 0 otherwise.
    double perSampleChange = 0.0;

    // Samples per 16th step; 0 when the bar has no length.
    double samplesPer16th() const noexcept { return samplesPerBar > 0.0 ? samplesPerBar * 0.0625 : 0.0; }
};
