#include "editor/GeneratorRequests.h"

#include "generators/Mutate.h"
#include "generators/Randomize.h"
#include "model/ParameterIds.h"

std::vector<EditFeedback> performPendingGeneratorRequests (SongModel& song, const EditorRequests& requests,
                                                           juce::Random& random)
{
    std::vector<EditFeedback> messages;

    if (requests.randomize.exchange (false))
    {
        messages.push_back (randomizeCurrentScene (song, random));
        song.setPlainValue (ParamIds::arpRandomize, 0.0f);
    }

    if (requests.mutate.exchange (false))
    {
        messages.push_back (mutateCurrentScene (song, random));
        song.setPlainValue (ParamIds::arpMutate, 0.0f);
    }

    return messages;
}
