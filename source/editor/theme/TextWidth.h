#pragma once

#include <juce_graphics/juce_graphics.h>

// The width of one line of text in the font, as it is drawn.
float textWidth (const juce::Font& font, const juce::String& text);
