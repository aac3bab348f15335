#pragma once

#include "processor/EditorContext.h"

class PondwalkerAudioProcessor;

// The editor context built from the processor's public parts, with the
// playback view and the standalone transport as thin adapters over it.
// Message thread.
class ProcessorEditorContext final
{
public:
    explicit ProcessorEditorContext (PondwalkerAudioProcessor& processor);
    ~ProcessorEditorContext();

    EditorContext& get() noexcept { return context; }

private:
    class Playback;
    class Transport;

    std::unique_ptr<Playback> playback;
    std::unique_ptr<Transport> transport;
    EditorContext context;

    JUCE_DECLARE_NON_COPYABLE (ProcessorEditorContext)
};
