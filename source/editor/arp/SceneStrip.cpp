#include "editor/arp/SceneStrip.h"

#include "editor/EditorServices.h"
#include "editor/arp/PanelSetup.h"
#include "engine/ArrangerWalk.h"

SceneStrip::SceneStrip (EditorServices& editorServices, const ArpTabLayout& tabLayout)
    : services (editorServices), context (editorServices.context()), layout (tabLayout)
{
    setInterceptsMouseClicks (false, true);

    for (int k = 0; k < sceneCount; ++k)
    {
        auto* button = sceneButtons.add (new SceneButton (k));
        PanelSetup::describe (*button, "Scene " + juce::String (k + 1), "action.scene");
        button->onSceneClick = [this] (int index) { handleSceneClick (index); };
        addAndMakeVisible (button);
    }
}

void SceneStrip::handleSceneClick (int index)
{
    auto& song = context.song;

    if (index == song.currentSceneIndex())
        return;

    PanelSetup::post (services, { "Scene " + juce::String (index + 1), "action.scene" });
    song.switchScene (index);
    onSceneSwitch();
}

void SceneStrip::refresh()
{
    const auto follow = context.requests.followPlayingScene;
    const auto selected =
        follow ? ArrangerWalk::playingScene (context.song,
                                             context.playback.getPlayheadStep())
               : context.song.currentSceneIndex();

    for (auto* button : sceneButtons)
        button->setSelected (button->index == selected);
}

void SceneStrip::layOut()
{
    for (auto* button : sceneButtons)
        button->setBounds (layout.scenes[(size_t) button->index]);
}
