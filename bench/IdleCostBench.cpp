#include "MessageDispatch.h"
#include "editor/PondwalkerAudioProcessorEditor.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

// What one instance costs a host while it sits there: wake-ups (voluntary
// and involuntary context switches) and CPU time of every thread of the
// process, read from /proc over a stretch of real time with the message
// loop blocking as a host's does. The host's own audio thread, when one
// plays, is left out. Linux only; the editor cases need a display
// (xvfb-run). PWK_IDLE_SECONDS sets the stretch (20 s unless told).
namespace
{
struct ThreadCounters
{
    long long switches = 0;
    long long clockTicks = 0;
};

ThreadCounters readThread (const juce::File& task)
{
    ThreadCounters counters;

    for (const auto& line : juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
        if (line.startsWith ("voluntary_ctxt_switches") || line.startsWith ("nonvoluntary_ctxt_switches"))
            counters.switches += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

    // utime and stime are fields 14 and 15; the name in brackets may hold spaces.
    const auto stat = task.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false);
    const auto fields = juce::StringArray::fromTokens (stat, " ", {});

    if (fields.size() > 13)
        counters.clockTicks = fields[11].getLargeIntValue() + fields[12].getLargeIntValue();

    return counters;
}

ThreadCounters readProcess (int excludedThread)
{
    ThreadCounters total;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (task.getFileName().getIntValue() == excludedThread)
            continue;

        const auto counters = readThread (task);
        total.switches += counters.switches;
        total.clockTicks += counters.clockTicks;
    }

    return total;
}

// A virtual display has no window manager, so some atoms JUCE sets do not
// exist there; Xlib's default handler would end the process. JUCE loads
// Xlib itself, so the handler is installed through the same library.
void ignoreXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* xlib = dlopen ("libX11.so.6", RTLD_NOW))
        if (auto* set = reinterpret_cast<SetHandler> (dlsym (xlib, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

void runMessageLoopFor (int milliseconds)
{
    auto done = false;
    juce::Timer::callAfterDelay (milliseconds, [&done] { done = true; });

    while (! done)
        juce::dispatchNextMessageOnSystemQueue (false);
}

struct RunningPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (timeInSamples.load());
        info.setPpqPosition ((double) timeInSamples.load() / 48000.0 * 2.0);
        return info;
    }

    std::atomic<juce::int64> timeInSamples { 0 };
};

// A host's audio thread: a held C major chord, 480-sample blocks in real time.
class HostAudioThread
{
public:
    explicit HostAudioThread (PondwalkerAudioProcessor& p)
        : processor (p)
    {
        processor.setPlayHead (&playHead);
        thread = std::thread ([this] { run(); });

        while (tid.load() == 0)
            std::this_thread::yield();
    }

    ~HostAudioThread()
    {
        stop = true;
        thread.join();
        processor.setPlayHead (nullptr);
    }

    int threadId() const noexcept { return tid.load(); }

private:
    void run()
    {
        tid = (int) syscall (SYS_gettid);
        juce::AudioBuffer<float> audio (2, 480);
        juce::MidiBuffer midi;

        for (auto note : { 60, 64, 67 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        while (! stop.load())
        {
            processor.processBlock (audio, midi);
            midi.clear();
            playHead.timeInSamples += 480;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    PondwalkerAudioProcessor& processor;
    RunningPlayHead playHead;
    std::atomic<bool> stop { false };
    std::atomic<int> tid { 0 };
    std::thread thread;
};

int stretchMilliseconds()
{
    const auto seconds = juce::SystemStats::getEnvironmentVariable ("PWK_IDLE_SECONDS", "20").getDoubleValue();
    return juce::roundToInt (juce::jmax (1.0, seconds) * 1000.0);
}

enum class Setup
{
    noEditor,
    editorOpen,
    editorOpenPlaying,
    fourInstancesNoEditor,
    // JUCE's own floor: an empty window of the editor's size, no instance.
    emptyWindow
};

void instanceIdleCost (benchmark::State& state)
{
    const auto setup = (Setup) state.range (0);
    const auto withWindow = setup == Setup::editorOpen || setup == Setup::editorOpenPlaying || setup == Setup::emptyWindow;

    if (withWindow && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        state.SkipWithError ("needs a display (xvfb-run)");
        return;
    }

    static const juce::ScopedJuceInitialiser_GUI juceInit;
    std::vector<std::unique_ptr<PondwalkerAudioProcessor>> processors;
    const auto instances = setup == Setup::emptyWindow ? 0 : setup == Setup::fourInstancesNoEditor ? 4
                                                                                                   : 1;

    for (int i = 0; i < instances; ++i)
    {
        processors.push_back (std::make_unique<PondwalkerAudioProcessor>());
        processors.back()->setRateAndBufferSizeDetails (48000.0, 480);
        processors.back()->prepareToPlay (48000.0, 480);
    }

    std::unique_ptr<juce::Component> window;

    if (withWindow)
    {
        ignoreXErrors();

        if (setup == Setup::emptyWindow)
        {
            window = std::make_unique<juce::Component>();
            window->setSize (787, 712);
        }
        else
        {
            window.reset (processors.front()->createEditorIfNeeded());
        }

        window->addToDesktop (0);
        window->setVisible (true);
    }

    std::unique_ptr<HostAudioThread> host;

    if (setup == Setup::editorOpenPlaying)
        host = std::make_unique<HostAudioThread> (*processors.front());

    // Start-up settles first: the first paint, the preset's quiet window.
    runMessageLoopFor (1000);

    const auto excluded = host != nullptr ? host->threadId() : -1;
    const auto milliseconds = stretchMilliseconds();

    for (auto _ : state)
    {
        const auto before = readProcess (excluded);
        runMessageLoopFor (milliseconds);
        const auto after = readProcess (excluded);

        const auto seconds = milliseconds / 1000.0;
        state.counters["wakeups_per_s"] = (double) (after.switches - before.switches) / seconds;
        state.counters["cpu_percent"] =
            100.0 * (double) (after.clockTicks - before.clockTicks) / (double) sysconf (_SC_CLK_TCK) / seconds;
    }

    host.reset();

    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (window.get()))
        processors.front()->editorBeingDeleted (editor);

    window.reset();
}
} // namespace

BENCHMARK (instanceIdleCost)->DenseRange (0, 4)->Iterations (1)->Unit (benchmark::kSecond);
