#include "PatchFixtures.h"
#include "generators/GridEdit.h"
#include "history/ParameterMoves.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"
#include "presets/PresetDocument.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Hears every message-thread move as the window's controls do, there and
// then, and notes whether the model had marked it as its own.
class MoveRecorder final : private ParameterMoves::Follower
{
public:
    explicit MoveRecorder (SongModel& songToWatch)
        : song (songToWatch)
    {
        for (auto* parameter : song.parameters().processor.getParameters())
            if (auto* moves = ParameterMoves::of (parameter))
                followed.push_back (moves);

        for (auto* moves : followed)
            moves->addFollower (*this);
    }

    ~MoveRecorder() override
    {
        for (auto* moves : followed)
            moves->removeFollower (*this);
    }

    int marked = 0, unmarked = 0;

private:
    void movedOnMessageThread (ParameterMoves&) override { ++(song.isPushingOwnValues() ? marked : unmarked); }

    SongModel& song;
    std::vector<ParameterMoves*> followed;
};

class ModelPushTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor source, target;
    SongModel& from = source.getEditorContext().song;
    SongModel& song = target.getEditorContext().song;
};
} // namespace

// Each of the model's own pushes marks every move it makes, and leaves no
// mark behind: the user's next move, however soon, is the user's.
TEST_F (ModelPushTest, TheModelsOwnPushesAreMarkedWhileTheyRunAndNoLonger)
{
    setUpVariedPatch (from, 3);
    const auto snapshot = from.makeSnapshot();
    const auto state = saveState (from);
    const auto preset = PresetDocument::capturePreset (from);
    GridClipboard clipboard;
    GridEdit::copyGrid (from, false, clipboard);
    std::vector<Scene> scenes (snapshot.scenes.begin(), snapshot.scenes.end());

    struct Case
    {
        const char* name;
        std::function<void (SongModel&)> push;
    };

    const Case cases[] = {
        { "switch scene", [&] (SongModel& s) { s.switchScene (5); } },
        { "set the current scene", [&] (SongModel& s) { s.setScene (s.currentSceneIndex(), snapshot.scenes[4]); } },
        { "replace scenes", [&] (SongModel& s) { s.replaceScenes (scenes); } },
        { "restore a snapshot", [&] (SongModel& s) { s.restoreSnapshot (snapshot); } },
        { "paste", [&] (SongModel& s) { GridEdit::pasteGrid (s, clipboard); } },
        { "load a preset", [&] (SongModel& s) { PresetDocument::applyPreset (s, preset); } },
        { "load a state", [&] (SongModel& s) { loadState (s, state); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondwalkerAudioProcessor fresh;
        auto& s = fresh.getEditorContext().song;
        s.editScene (5, [&] (Scene& scene) { scene = snapshot.scenes[1]; });
        s.setPlainValue (ParamIds::arpGridLength, (float) (15 - clipboard.gridLength));

        MoveRecorder recorder (s);
        c.push (s);
        EXPECT_GT (recorder.marked, 0);
        EXPECT_EQ (recorder.unmarked, 0);
        EXPECT_FALSE (s.isPushingOwnValues());

        s.setPlainValue (ParamIds::arpSwing, s.plainValue (ParamIds::arpSwing) > 0.5f ? 0.1f : 0.9f);
        EXPECT_EQ (recorder.unmarked, 1);
    }
}

TEST_F (ModelPushTest, NestedPushesStayMarkedUntilTheOutermostEnds)
{
    song.editScene (2, [] (Scene& scene) { scene.rate = 5; });
    MoveRecorder recorder (song);
    {
        const ScopedModelPush outer (song);
        song.switchScene (2);
        song.setPlainValue (ParamIds::arpComplex, 1.0f);
    }

    EXPECT_GE (recorder.marked, 2);
    EXPECT_EQ (recorder.unmarked, 0);
    EXPECT_FALSE (song.isPushingOwnValues());
}
