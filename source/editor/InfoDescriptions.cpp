#include "editor/InfoDescriptions.h"

#include "PondwalkerBinaryData.h"

#include <map>

namespace
{
const std::map<juce::String, juce::String>& descriptionTable()
{
    static const auto table = [] {
        std::map<juce::String, juce::String> entries;
        const auto document = juce::JSON::parse (juce::String::fromUTF8 (PondwalkerBinaryData::InfoDescriptions_json,
                                                                         PondwalkerBinaryData::InfoDescriptions_jsonSize));

        if (auto* object = document.getDynamicObject())
            for (const auto& property : object->getProperties())
                if (property.name.toString() != "_comment")
                    entries[property.name.toString()] = property.value.toString();

        return entries;
    }();

    return table;
}
} // namespace

juce::String describe (const juce::String& key)
{
    if (key.isEmpty())
        return {};

    const auto& table = descriptionTable();
    const auto found = table.find (key);
    return found != table.end() ? found->second : juce::String();
}

juce::StringArray describedKeys()
{
    juce::StringArray keys;

    for (const auto& entry : descriptionTable())
        keys.add (entry.first);

    return keys;
}
