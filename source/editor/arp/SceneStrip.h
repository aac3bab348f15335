#pragma once

#include "editor/arp/ArpTabLayout.h"
#include "editor/arp/SceneButton.h"

#include <functional>

class EditorServices;
struct EditorContext;

// The row of scene buttons under the grid: a click switches the scene
// shown; the selected button is the shown scene, or the playing one while
// Follow is on. Spans the tab and places its buttons by the tab's layout.
class SceneStrip final : public juce::Component
{
public:
    SceneStrip (EditorServices& services, const ArpTabLayout& layout);

    // After a click has switched the scene.
    std::function<void()> onSceneSwitch;

    void layOut();
    void refresh();

    SceneButton& getSceneButton (int index) noexcept { return *sceneButtons[index]; }

private:
    void handleSceneClick (int index);

    EditorServices& services;
    EditorContext& context;
    const ArpTabLayout& layout;
    juce::OwnedArray<SceneButton> sceneButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SceneStrip)
};
