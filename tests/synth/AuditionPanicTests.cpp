#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
float blockPeak (const juce::AudioBuffer<float>& audio)
{
    return std::max (audio.getMagnitude (0, 0, audio.getNumSamples()), audio.getMagnitude (1, 0, audio.getNumSamples()));
}
} // namespace

// The panic's note-offs go to the host, not to the synth, so the synth's own
// voices must be stopped with it, and stopped without their release tail: a
// held chord with the Arp off rings out for 200 ms after a release.
TEST (AuditionPanic, SilencesTheVoicesFromTheNextBlock)
{
    HeadlessProcessor host;
    host.set (ParamIds::synthEnabled, 1.0f);
    host.set (ParamIds::synthSpace, 0.0f);
    host.set (ParamIds::arpEnabled, 0.0f);
    host.press (60);
    host.playHead.playing = true;
    host.run (48000 / 4);
    host.process (480);
    ASSERT_GT (blockPeak (host.audio), 0.01f);

    host.processor.getEditorContext().requests.panic = true;
    host.process (480);
    EXPECT_EQ (blockPeak (host.audio), 0.0f);

    for (int block = 0; block < 10; ++block)
    {
        host.process (480);
        EXPECT_EQ (blockPeak (host.audio), 0.0f) << "block " << block << " after the panic";
    }
}
