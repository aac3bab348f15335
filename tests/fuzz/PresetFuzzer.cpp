// Feeds arbitrary text to the preset parsers: applyPreset of the parsed
// value, then the same text read as a whole preset document, then a
// capture of what the apply left.
#include "FuzzHost.h"

#include "presets/PresetDocument.h"
#include "presets/PresetLibrary.h"
#include "text/ShallowJson.h"
#include "text/Utf8Text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& song = fuzzProcessor().getEditorContext().song;
    // Outside text reaches the parsers through the same decoding the user
    // preset file does.
    const auto text = Utf8Text::decode (data, juce::jmin (size, (std::size_t) 1 << 24));
    juce::var parsed;
    ShallowJson::parse (text, parsed);

    PresetDocument::applyPreset (song, parsed);

    bool wellFormed = false;

    for (const auto& entry : PresetLibrary::parseDocument (text, false, wellFormed))
        PresetDocument::applyPreset (song, entry.data);

    juce::JSON::toString (PresetDocument::capturePreset (song), false, 15);
    return 0;
}
