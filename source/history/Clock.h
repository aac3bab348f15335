#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace PwkUndo
{
// The millisecond counter the history and the host-move tracker read. It is
// injected so tests can step through the quiet windows without sleeping; the
// tracker calls it from any thread, so a replacement must be thread-safe.
using Clock = std::function<juce::uint32()>;

inline juce::uint32 systemMilliseconds() { return juce::Time::getMillisecondCounter(); }
} // namespace PwkUndo
