#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Notes every area of a component (and of its children, in its
// coordinates) that is asked to be painted again while the recorder lives;
// the component paints as usual. JUCE reports each repaint request to a
// component's cached image, so this needs nothing from the component.
class RepaintRecorder final
{
public:
    explicit RepaintRecorder (juce::Component& componentToWatch)
        : component (&componentToWatch)
    {
        // The component owns its cached image and deletes it when replaced.
        componentToWatch.setCachedComponentImage (new Image (componentToWatch, areas));
    }

    ~RepaintRecorder()
    {
        if (component != nullptr)
            component->setCachedComponentImage (nullptr);
    }

    void clear() { areas.clear(); }

    // Whether one repaint request covered the whole area.
    bool covered (juce::Rectangle<int> area) const
    {
        for (const auto& requested : areas)
            if (requested.contains (area))
                return true;

        return false;
    }

private:
    class Image final : public juce::CachedComponentImage
    {
    public:
        Image (juce::Component& owner, std::vector<juce::Rectangle<int>>& areasToFill)
            : component (owner), areas (areasToFill)
        {
        }

        void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }

        bool invalidateAll() override
        {
            areas.push_back (component.getLocalBounds());
            return true;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            areas.push_back (area);
            return true;
        }

        void releaseResources() override {}

    private:
        juce::Component& component;
        std::vector<juce::Rectangle<int>>& areas;
    };

    juce::Component::SafePointer<juce::Component> component;
    std::vector<juce::Rectangle<int>> areas;

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};
