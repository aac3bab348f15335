#include "processor/GeneratorRequests.h"

#include "generators/Mutate.h"
#include "generators/Randomize.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

std::vector<EditFeedback> performPendingGeneratorRequests (PondwalkerAudioProcessor& processor, juce::Random& random)
{
    std::vector<EditFeedback> messages;

    if (processor.randomizeRequested.exchange (false))
    {
        messages.push_back (randomizeCurrentScene (processor.song, random));
        processor.song.setPlainValue (ParamIds::arpRandomize, 0.0f);
    }

    if (processor.mutateRequested.exchange (false))
    {
        messages.push_back (mutateCurrentScene (processor.song, random));
        processor.song.setPlainValue (ParamIds::arpMutate, 0.0f);
    }

    return messages;
}
