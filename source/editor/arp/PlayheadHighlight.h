#pragma once

#include "editor/arp/ArpTabLayout.h"
#include "editor/theme/ThemePalette.h"

// What the playhead shows on the Arp tab: the playing grid column (paler
// while another scene is shown) and the playing scene's button.
struct PlayheadHighlight
{
    int column = -1;
    bool playing = false;
    bool showsPlayingScene = true;
    int playingScene = 0;

    bool operator!= (const PlayheadHighlight& other) const
    {
        return column != other.column || playing != other.playing || showsPlayingScene != other.showsPlayingScene || playingScene != other.playingScene;
    }

    void repaintIn (juce::Component& tab, const ArpTabLayout& layout) const;
    void paint (juce::Graphics& g, const ArpTabLayout& layout, const ThemePalette& palette) const;
};
