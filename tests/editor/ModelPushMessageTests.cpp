#include "ArpTabFixture.h"

#include "history/ParameterMoves.h"

#include <functional>
#include <vector>

namespace
{
// Posts a message for every parameter move on the message thread, the
// moment it happens, as a control reporting its parameter would: the
// model's own pushes and the user's edits take the same path.
class MovePoster final : private ParameterMoves::Follower
{
public:
    MovePoster (juce::AudioProcessor& processor, EditorServices& servicesToUse)
        : services (servicesToUse)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* moves = ParameterMoves::of (parameter))
                followed.push_back (moves);

        for (auto* moves : followed)
            moves->addFollower (*this);
    }

    ~MovePoster() override
    {
        for (auto* moves : followed)
            moves->removeFollower (*this);
    }

    int posted = 0;

private:
    void movedOnMessageThread (ParameterMoves&) override
    {
        ++posted;
        services.postMessage ("A parameter moved");
    }

    EditorServices& services;
    std::vector<ParameterMoves*> followed;
};

class ModelPushMessages : public ArpTabFixture
{
protected:
    // Every step's label, the latest first, undoing them all.
    juce::StringArray undoLabels()
    {
        auto& history = processor->getEditorContext().history;
        juce::StringArray labels;
        juce::String label;

        while (history.undo (label))
            labels.add (label);

        return labels;
    }

    juce::Button& arpButton (const juce::String& text)
    {
        auto* button = findButton (arp(), text);
        EXPECT_NE (button, nullptr) << text;
        return *button;
    }

    static juce::Button* findButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return button;

            if (auto* found = findButton (*child, text))
                return found;
        }

        return nullptr;
    }
};
} // namespace

// A scene switch, a paste or a preset load moves many parameters: what
// that posts is neither shown nor an edit of its own. The user's next
// edit, with no time between, shows its message and is its own step.
TEST_F (ModelPushMessages, TheModelsPushesStayQuietAndTheNextUserEditIsAnswered)
{
    auto& song = processor->getEditorContext().song;

    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
        // The step's label, read just after the act.
        std::function<juce::String()> label;
    };

    const Case cases[] = {
        { "scene switch",
          [&] { song.editScene (1, [] (Scene& scene) { scene.rate = 7; scene.octaves = 3; }); },
          [&] { click (arp().getSceneButton (1)); },
          [] { return juce::String ("Scene 2"); } },
        { "paste",
          [&] {
              click (arpButton ("Copy"));
              setParameter (ParamIds::arpRate, 7.0f);
              setParameter (ParamIds::arpGate, 0.2f);
              setParameter (ParamIds::arpGridLength, (float) (15 - song.intValue (ParamIds::arpGridLength)));
          },
          [&] { click (arpButton ("Paste")); },
          [] { return juce::String ("Pasted"); } },
        { "preset load",
          [] {},
          [&] { click (header().presets.nextButton); },
          [&] { return "Preset loaded: \"" + header().presets.presetBox.getText() + "\""; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.prepare();
        flushMessages();
        processor->getEditorContext().history.requestClear();
        flushMessages();

        MovePoster poster (*processor, *editor);
        markShown();
        c.act();
        const auto label = c.label();
        ASSERT_GT (poster.posted, 0);
        EXPECT_FALSE (infoText().startsWith ("A parameter moved")) << infoText();
        flushMessages();

        clickCell (GridRow::chord, 4);
        const auto shown = infoText();
        EXPECT_TRUE (shown.startsWith ("Chord row, step 5: ")) << shown;
        flushMessages();

        const auto labels = undoLabels();
        ASSERT_EQ (labels.size(), 2) << labels.joinIntoString (" | ");
        EXPECT_TRUE (shown.startsWith (labels[0])) << labels[0];
        EXPECT_EQ (labels[1], label);
    }
}
