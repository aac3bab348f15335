#pragma once

#include <juce_events/juce_events.h>

// JUCE's own dispatch step, which is not public API: the build has modal
// loops off, so tests and host checks run the message loop themselves, one
// message at a time. JUCE 8 moved it into juce::detail.
namespace juce
{
#if JUCE_MAJOR_VERSION >= 8
namespace detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace detail
using detail::dispatchNextMessageOnSystemQueue;
#else
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
#endif
} // namespace juce
