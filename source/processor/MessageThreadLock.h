#pragma once

#include <juce_events/juce_events.h>

#include <optional>

// Holds the message thread still while a host calls in from another thread.
// Linux hosts call the plug-in from their own thread while the plug-in's
// timers run on a message thread of the plug-in's own, and those timers read
// the song that the host's calls write and free. On the message thread (or
// while this thread already holds it) this costs nothing.
class MessageThreadLock final
{
public:
    MessageThreadLock()
    {
        if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
            lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLock)
};
