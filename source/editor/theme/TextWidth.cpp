#include "editor/theme/TextWidth.h"

float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement line;
    line.addLineOfText (font, text, 0.0f, 0.0f);
    return line.getBoundingBox (0, line.getNumGlyphs(), true).getWidth();
}
