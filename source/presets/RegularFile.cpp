#include "presets/RegularFile.h"

#include <filesystem>
#include <limits>

namespace RegularFile
{
namespace
{
std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}
} // namespace

Kind kindOf (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::status (pathOf (file), error);

    if (status.type() == std::filesystem::file_type::not_found)
        return Kind::missing;

    if (error)
        return Kind::other;

    if (std::filesystem::is_regular_file (status))
        return Kind::regular;

    return std::filesystem::is_directory (status) ? Kind::folder : Kind::other;
}

std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes)
{
    if (kindOf (file) != Kind::regular)
        return std::nullopt;

    juce::FileInputStream stream (file);
    const auto size = stream.getTotalLength();

    if (! stream.openedOk() || size < 0 || (juce::uint64) size > maxBytes || size >= std::numeric_limits<int>::max())
        return std::nullopt;

    juce::MemoryBlock bytes ((size_t) size);

    if (size > 0 && (stream.read (bytes.getData(), (int) size) != (int) size || stream.getStatus().failed()))
        return std::nullopt;

    return bytes;
}

juce::File resolved (const juce::File& file)
{
    // A link whose target is missing is followed by hand: the canonical path
    // stops at the last part that exists.
    auto path = pathOf (file);

    for (int links = 0; links < 40; ++links)
    {
        std::error_code error;
        path = std::filesystem::weakly_canonical (path, error);

        if (error || ! std::filesystem::is_symlink (std::filesystem::symlink_status (path, error)))
            break;

        const auto target = std::filesystem::read_symlink (path, error);

        if (error)
            break;

        path = target.is_absolute() ? target : path.parent_path() / target;
    }

    return juce::File (juce::String::fromUTF8 (path.u8string().c_str()));
}
} // namespace RegularFile
