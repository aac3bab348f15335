#include "InstanceRun.h"
#include "MessageDispatch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

// A host as small as the measurement allows, loading a VST3 through JUCE's
// own hosting:
//   instance_host <bundle.vst3> create <count>
//       creates and prepares count instances one after another; prints the
//       time of the first, the mean time of the others and the resident
//       memory each added
//   instance_host <bundle.vst3> play [state]
//       one instance (loaded with a saved state when given) plays the held
//       chord C E G over 3,000 blocks of 512 samples with the transport
//       running; callgrind counts what its entry point costs
//   instance_host <bundle.vst3> editor [width height]
//       two instances open their windows one after the other, the first
//       staying open, at the given size as a host restoring a saved size
//       would; prints the resident memory each window added and the first
//       one's size (needs a display)
namespace
{
using InstanceRun::blocks;
using InstanceRun::blockSize;
using InstanceRun::sampleRate;

double residentKilobytes()
{
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / 1024.0;
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance == nullptr)
        std::cerr << "could not instantiate " << description.name << ": " << error << std::endl;
    else
        instance->prepareToPlay (sampleRate, blockSize);

    return instance;
}

int create (juce::AudioPluginFormat& format, const juce::PluginDescription& description, int count)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    const auto before = residentKilobytes();
    double firstMs = 0.0, othersMs = 0.0;
    double afterFirst = before;

    for (int i = 0; i < count; ++i)
    {
        const auto started = std::chrono::steady_clock::now();
        instances.push_back (instantiate (format, description));
        const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();

        if (instances.back() == nullptr)
            return 1;

        if (i == 0)
        {
            firstMs = ms;
            afterFirst = residentKilobytes();
        }
        else
        {
            othersMs += ms;
        }
    }

    const auto after = residentKilobytes();
    std::cout << "first_ms " << firstMs << "\n"
              << "each_ms " << (count > 1 ? othersMs / (count - 1) : firstMs) << "\n"
              << "first_kb " << afterFirst - before << "\n"
              << "each_kb " << (count > 1 ? (after - afterFirst) / (count - 1) : afterFirst - before) << "\n";
    return 0;
}

// A virtual display has no window manager, so some window-manager atoms JUCE
// sets do not exist there; Xlib's default handler would end the process over
// them. Installed before main, for the host's and the plug-ins' copies of
// JUCE alike.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
[[maybe_unused]] const auto xErrorsIgnored = XSetErrorHandler (ignoreXError);

// Handles every message posted to the host's loop so far, the plug-in's
// window events among them once it is attached.
void flushMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// The pixel at the middle of a window as the display shows it, child
// windows included: the plug-in's view is one, inside the host's.
juce::uint32 middlePixel (juce::Component& window)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 0;

    XSync (display, False);
    juce::uint32 pixel = 0;

    if (auto* grabbed = XGetImage (display, (Window) (juce::pointer_sized_uint) window.getWindowHandle(),
                                   window.getWidth() / 2, window.getHeight() / 2, 1, 1, AllPlanes, ZPixmap))
    {
        pixel = (juce::uint32) XGetPixel (grabbed, 0, 0) & 0xffffffu;
        XDestroyImage (grabbed);
    }

    XCloseDisplay (display);
    return pixel;
}

// The host's frame around the view is black until the plug-in paints over
// it; neither editor measured paints black in its middle. Gives up after
// five seconds.
bool runUntilPainted (juce::Component& window)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        flushMessages();

        if (window.isShowing() && window.getWidth() > 0 && middlePixel (window) != 0)
            return true;

        juce::Thread::sleep (1);
    }

    return false;
}

// What a first paint leaves for later (timers' first ticks, caches filled
// on the second frame) is counted too: the loop runs until the resident
// memory has held still for a tenth of a second, or for two seconds at most.
void runUntilMemorySettles()
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;
    auto last = residentKilobytes();
    int stillFor = 0;

    while (stillFor < 10 && juce::Time::getMillisecondCounterHiRes() < end)
    {
        flushMessages();
        juce::Thread::sleep (10);
        const auto now = residentKilobytes();
        stillFor = now == last ? stillFor + 1 : 0;
        last = now;
    }
}

int openEditors (juce::AudioPluginFormat& format, const juce::PluginDescription& description,
                 juce::Rectangle<int> size)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
    std::vector<double> grown;
    int status = 0;

    for (int i = 0; i < 2 && status == 0; ++i)
    {
        instances.push_back (instantiate (format, description));

        if (instances.back() == nullptr)
        {
            status = 1;
            break;
        }

        flushMessages();
        const auto before = residentKilobytes();
        editors.emplace_back (instances.back()->createEditorIfNeeded());

        if (editors.back() == nullptr)
        {
            std::cerr << "no editor\n";
            status = 1;
            break;
        }

        editors.back()->addToDesktop (0);
        editors.back()->setVisible (true);
        auto painted = runUntilPainted (*editors.back());

        // Resized once attached, as a host restoring a saved size does; the
        // middle of the grown window is the host's black until the plug-in
        // paints it.
        if (painted && ! size.isEmpty() && editors.back()->getLocalBounds() != size)
        {
            editors.back()->setSize (size.getWidth(), size.getHeight());
            painted = runUntilPainted (*editors.back());
        }

        if (! painted)
        {
            std::cerr << "the window did not paint\n";
            status = 1;
        }

        runUntilMemorySettles();
        grown.push_back (residentKilobytes() - before);
    }

    const auto shown = status == 0 ? editors.front()->getLocalBounds() : juce::Rectangle<int>();

    for (size_t i = 0; i < editors.size(); ++i)
        if (editors[i] != nullptr)
            instances[i]->editorBeingDeleted (editors[i].get());

    editors.clear();
    flushMessages();
    instances.clear();
    flushMessages();

    if (status == 0)
        std::cout << "editor_kb " << grown[0] << "\n"
                  << "second_editor_kb " << grown[1] << "\n"
                  << "editor_width " << shown.getWidth() << "\n"
                  << "editor_height " << shown.getHeight() << "\n";

    return status;
}

// The document JUCE's VST3 hosting keeps a plug-in's state in.
juce::MemoryBlock hostStateFor (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock document;
    juce::AudioProcessor::copyXmlToBinary (state, document);
    return document;
}

int play (juce::AudioPluginFormat& format, const juce::PluginDescription& description, const juce::String& statePath)
{
    auto instance = instantiate (format, description);

    if (instance == nullptr)
        return 1;

    if (statePath.isNotEmpty())
    {
        juce::MemoryBlock pluginState;

        if (! juce::File (statePath).loadFileAsData (pluginState))
            return 1;

        const auto document = hostStateFor (pluginState);
        instance->setStateInformation (document.getData(), (int) document.getSize());
    }

    const auto events = InstanceRun::play (*instance);
    std::cout << "blocks " << blocks << "\nevents " << events << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: instance_host <bundle.vst3> create <count> | play [state] | editor [width height]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInit;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, juce::File (argv[1]).getFullPathName());

    if (found.size() != 1)
    {
        std::cerr << "no single plug-in in " << argv[1] << "\n";
        return 1;
    }

    const juce::String mode (argv[2]);

    if (mode == "create" && argc == 4)
        return create (format, *found[0], juce::String (argv[3]).getIntValue());

    if (mode == "play")
        return play (format, *found[0], argc > 3 ? juce::String (argv[3]) : juce::String());

    if (mode == "editor")
        return openEditors (format, *found[0],
                            argc == 5 ? juce::Rectangle<int> (juce::String (argv[3]).getIntValue(),
                                                              juce::String (argv[4]).getIntValue())
                                      : juce::Rectangle<int>());

    return 2;
}
