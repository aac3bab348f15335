#include "editor/arp/PlayheadColumn.h"

#include "engine/StepTiming.h"
#include "model/Arrangement.h"
#include "model/Scene.h"

#include <cmath>

int playheadColumn (const Markers& markers, bool arrangerOn, int playheadStep, int rate, int gridLength) noexcept
{
    if (playheadStep < 0)
        return -1;

    const auto length = juce::jlimit (1, gridColumns, gridLength);
    int origin = 0;
    int firstColumn = 0;

    if (arrangerOn)
    {
        const auto slot = Arrangement::activeMarkerAt (markers, playheadStep);

        if (slot >= 0)
        {
            const auto& marker = markers[(size_t) slot];
            origin = marker.stepPos;
            firstColumn = marker.actions.front().sceneContinue ? origin % 16 : 0;
        }
    }

    const auto steps = (int) std::floor ((double) (playheadStep - origin) / StepTiming::stepLength (rate));
    return ((firstColumn + steps) % length + length) % length;
}
