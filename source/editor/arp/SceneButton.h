#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One of the sixteen scene slots; lit while it is the scene shown.
class SceneButton final : public juce::Button
{
public:
    explicit SceneButton (int index);

    const int index;

    std::function<void (int index)> onSceneClick;

    void setSelected (bool isSelected);
    bool isSelected() const noexcept { return selected; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    using juce::Button::clicked;
    void clicked() override;

    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SceneButton)
};
