#include "editor/arp/PlayheadHighlight.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"
#include "model/SongModel.h"

void PlayheadHighlight::repaintIn (juce::Component& tab, const ArpTabLayout& layout) const
{
    if (! playing)
        return;

    if (column >= 0)
        tab.repaint (layout.playheadBounds (column));

    if (playingScene >= 0 && playingScene < sceneCount)
        tab.repaint (layout.scenes[(size_t) playingScene].expanded (5));
}

void PlayheadHighlight::paint (juce::Graphics& g, const ArpTabLayout& layout, const ThemePalette& palette) const
{
    if (! playing)
        return;

    auto highlight = palette.highlight();

    if (column >= 0)
    {
        const auto columnColour = showsPlayingScene
                                      ? highlight
                                      : highlight.withMultipliedSaturation (0.25f);
        g.setColour (columnColour);
        g.fillRoundedRectangle (layout.playheadBounds (column).toFloat(), Metrics::glowCorner);
    }

    if (playingScene >= 0 && playingScene < sceneCount)
    {
        g.setColour (highlight);
        g.fillRoundedRectangle (
            layout.scenes[(size_t) playingScene].expanded (4).toFloat(), Metrics::glowCorner);
    }
}
