#include "presets/RegularFile.h"

#include <filesystem>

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

    if (! stream.openedOk() || stream.getTotalLength() < 0 || (juce::uint64) stream.getTotalLength() > maxBytes)
        return std::nullopt;

    // One byte more than allowed tells a file that grew since its size was
    // taken.
    juce::MemoryBlock bytes;
    const auto wanted = (size_t) stream.getTotalLength() + 1;
    bytes.setSize (wanted);
    const auto got = stream.read (bytes.getData(), wanted);

    if (got < 0 || (size_t) got > maxBytes || stream.getStatus().failed())
        return std::nullopt;

    bytes.setSize ((size_t) got);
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
