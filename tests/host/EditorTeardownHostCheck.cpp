#include "HostedPlugin.h"
#include "RawVst3Module.h"
#include "../support/MessageDispatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Steinberg;

namespace
{
// The host's half of a plug-in window on Linux: the frame the view sits in,
// and the run loop the view hands its file descriptors to. Serving those
// descriptors here makes this thread the plug-in's message thread, as in a
// real host.
class HostFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *obj = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *obj = static_cast<Linux::IRunLoop*> (this);
        else
            return (*obj = nullptr, kNoInterface);

        addRef();
        return kResultOk;
    }

    // Lives on the test's stack, longer than any view that refers to it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        return view->onSize (newSize);
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handlers.push_back ({ handler, fd });
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        handlers.erase (std::remove_if (handlers.begin(), handlers.end(), [handler] (auto& h) { return h.handler == handler; }),
                        handlers.end());
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kNotImplemented; }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kResultTrue; }

    // Serves the plug-in's descriptors and the host's own messages for a while.
    void run (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

        do
        {
            std::vector<pollfd> fds;

            for (const auto& h : handlers)
                fds.push_back ({ h.fd, POLLIN, 0 });

            if (! fds.empty() && poll (fds.data(), (nfds_t) fds.size(), 1) > 0)
            {
                const auto ready = handlers;

                for (size_t i = 0; i < fds.size() && i < ready.size(); ++i)
                    if ((fds[i].revents & POLLIN) != 0)
                        ready[i].handler->onFDIsSet (ready[i].fd);
            }

            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }

            if (fds.empty())
                juce::Thread::sleep (1);
        } while (juce::Time::getMillisecondCounterHiRes() < end);
    }

    bool servesThePlugin() const { return ! handlers.empty(); }

private:
    struct Handler
    {
        Linux::IEventHandler* handler;
        Linux::FileDescriptor fd;
    };

    std::vector<Handler> handlers;
};

// A native top-level window on the test's display, for the view to sit in.
struct NativeWindow
{
    NativeWindow()
    {
        display = XOpenDisplay (nullptr);

        if (display != nullptr)
        {
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 800, 720, 0, 0, 0);
            XMapWindow (display, window);
            XSync (display, False);
        }
    }

    ~NativeWindow()
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    Display* display = nullptr;
    Window window = 0;
};

struct Instance
{
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    IPlugView* view = nullptr;
};

// Creates the component and its controller, connects them as a host does
// and opens the controller's view in the window.
Instance openWithView (RawVst3Module& module, NativeWindow& window, HostFrame& frame)
{
    Instance instance;
    TUID componentClass {};

    if (! module.findClass ("Audio Module Class", componentClass))
        return instance;

    instance.component = module.create<Vst::IComponent> (componentClass);

    if (instance.component == nullptr || instance.component->initialize (nullptr) != kResultOk)
        return instance;

    TUID controllerClass {};
    instance.component->getControllerClassId (controllerClass);
    instance.controller = module.create<Vst::IEditController> (controllerClass);

    if (instance.controller == nullptr || instance.controller->initialize (nullptr) != kResultOk)
        return instance;

    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    instance.component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
    instance.controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint);

    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    if (componentPoint != nullptr)
        componentPoint->release();

    if (controllerPoint != nullptr)
        controllerPoint->release();

    instance.view = instance.controller->createView (Vst::ViewType::kEditor);

    if (instance.view != nullptr)
    {
        instance.view->setFrame (&frame);
        instance.view->attached ((void*) (juce::pointer_sized_uint) window.window, kPlatformTypeX11EmbedWindowID);
    }

    return instance;
}

void terminateComponent (Instance& instance)
{
    instance.component->setActive (false);
    instance.component->terminate();
    instance.component->release();
    instance.component = nullptr;
}

void terminateController (Instance& instance)
{
    instance.controller->terminate();
    instance.controller->release();
    instance.controller = nullptr;
}

void closeView (Instance& instance)
{
    instance.view->removed();
    instance.view->setFrame (nullptr);
    instance.view->release();
    instance.view = nullptr;
}
} // namespace

// Hosts tear a project down in their own order. Each order here has the
// window open (attached, its timers running on this thread) when the host
// begins; none may crash, touch freed memory or leak. The test command runs
// the host checks in Release, where only a crash shows; freed memory and
// leaks show in an AddressSanitizer build of them (the asan preset with
// -DPONDWALKER_BUILD_FORMATS=ON -DPONDWALKER_BUILD_HOSTCHECK=ON). Not among them: releasing both the component and the
// controller while the view is still attached. The VST3 rules have a host
// close its views before it terminates the controller, and JUCE 7's view
// keeps only a plain reference to the processor, which is gone by then.
TEST (EditorTeardownHostCheck, DestroyingTheInstanceWithTheWindowOpenIsClean)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display";

    const struct
    {
        const char* order;
        std::vector<std::function<void (Instance&)>> steps;
    } orders[] = {
        { "view closed, then component and controller", { closeView, terminateComponent, terminateController } },
        { "component first, then view, then controller", { terminateComponent, closeView, terminateController } },
        { "controller first, then view, then component", { terminateController, closeView, terminateComponent } },
    };

    RawVst3Module module { HostedPlugin::vst3Binary() };
    ASSERT_NE (module.factory, nullptr);
    NativeWindow window;
    ASSERT_NE (window.display, nullptr);

    for (const auto& order : orders)
    {
        SCOPED_TRACE (order.order);
        HostFrame frame;
        auto instance = openWithView (module, window, frame);
        ASSERT_NE (instance.view, nullptr);
        ASSERT_TRUE (frame.servesThePlugin());

        // Long enough for the window's timers and the first paint.
        frame.run (300);

        for (const auto& step : order.steps)
        {
            step (instance);
            frame.run (50);
        }
    }
}
