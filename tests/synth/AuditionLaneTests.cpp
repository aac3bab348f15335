#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ParamIds;

namespace
{
constexpr int cutoffController = 74;
constexpr int modWheel = 1; // the synth does not listen to it

// The audition synth playing a held chord through the Arp from the start of
// the loop. The lane sends the cutoff controller at 0 on the first step of
// each two-second pass of the grid, so within a pass the synth hears it once.
struct AuditionPlayer
{
    AuditionPlayer (int lane, int target)
    {
        host.set (synthEnabled, 1.0f);
        host.set (synthSpace, 0.0f);
        host.set (lane == 0 ? arpCcLaneNumber : arpCcLane2Number, (float) target);
        host.song.editLive ([lane] (LiveLayer& live) {
            live.lanes = emptyLanes();
            live.lanes[(size_t) lane][0] = 0;
        });
        host.render();
        host.playHead.playing = true;
        host.press (60);
        host.press (64);
        host.press (67);
    }

    // The share of the sound's energy in its sample-to-sample changes over
    // the next stretch: a closed cutoff takes most of it away.
    double brightnessOver (double seconds)
    {
        double changes = 0.0, energy = 0.0;

        for (int done = 0; done < (int) (seconds * host.sampleRate); done += 480)
        {
            host.process (480);
            host.render();

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto* samples = host.audio.getReadPointer (channel);

                for (int i = 1; i < 480; ++i)
                {
                    const auto change = (double) samples[i] - samples[i - 1];
                    changes += change * change;
                    energy += (double) samples[i] * samples[i];
                }
            }
        }

        return energy > 0.0 ? changes / energy : 0.0;
    }

    HeadlessProcessor host;
};

// The same stretch played twice: with the lane on the cutoff, and with the
// lane off for reference.
class AuditionLanes : public testing::TestWithParam<int>
{
protected:
    const char* laneTarget() const { return GetParam() == 0 ? arpCcLaneNumber : arpCcLane2Number; }

    // The modulated player's brightness over the next stretch, as a share
    // of the reference's.
    double relativeBrightnessOver (double seconds)
    {
        const auto reference = neutral.brightnessOver (seconds);
        return reference > 0.0 ? modulated.brightnessOver (seconds) / reference : 0.0;
    }

    AuditionPlayer modulated { GetParam(), cutoffController };
    AuditionPlayer neutral { GetParam(), -2 };
};
} // namespace

TEST_P (AuditionLanes, ADestinationChangeLeavesNoModulationBehind)
{
    relativeBrightnessOver (0.1);
    ASSERT_LT (relativeBrightnessOver (0.3), 0.5) << "the lane closes the cutoff";

    modulated.host.set (laneTarget(), (float) modWheel);
    EXPECT_GT (relativeBrightnessOver (0.3), 0.8);
}

TEST_P (AuditionLanes, OtherParameterMovesKeepTheModulation)
{
    relativeBrightnessOver (0.1);
    ASSERT_LT (relativeBrightnessOver (0.3), 0.5);

    for (const auto* id : { arpGate, arpSwing, synthCutoff, synthCharacter })
    {
        SCOPED_TRACE (id);
        const auto moved = modulated.host.get (id) * 0.9f + 0.05f;
        modulated.host.set (id, moved);
        neutral.host.set (id, moved);
        EXPECT_LT (relativeBrightnessOver (0.3), 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P (Lanes, AuditionLanes, testing::Values (0, 1));
