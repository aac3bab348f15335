#include "RawVst3Instance.h"
#include "RawVst3Module.h"
#include "../support/MessageDispatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
juce::File vst3Binary() { return juce::File::getCurrentWorkingDirectory().getChildFile (PONDWALKER_VST3_BINARY); }

// A stream over memory the test owns.
class MemoryStream final : public Steinberg::IBStream
{
public:
    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto count = (Steinberg::int32) juce::jmin ((size_t) juce::jmax (numBytes, 0), bytes.size() - position);
        std::memcpy (buffer, bytes.data() + position, (size_t) count);
        position += (size_t) count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        const auto count = (size_t) juce::jmax (numBytes, 0);

        if (position + count > bytes.size())
            bytes.resize (position + count);

        std::memcpy (bytes.data() + position, buffer, count);
        position += count;

        if (numBytesWritten != nullptr)
            *numBytesWritten = (Steinberg::int32) count;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekCur ? (Steinberg::int64) position : mode == kIBSeekEnd ? (Steinberg::int64) bytes.size()
                                                                                                : 0;
        position = (size_t) juce::jlimit ((Steinberg::int64) 0, (Steinberg::int64) bytes.size(), base + pos);

        if (result != nullptr)
            *result = (Steinberg::int64) position;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = (Steinberg::int64) position;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::IBStream::iid)
            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            *object = this;
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    bool contains (const char* text) const
    {
        const auto length = std::strlen (text);
        return std::search (bytes.begin(), bytes.end(), text, text + length) != bytes.end();
    }

    // Blanks the element that starts with the text, keeping every length
    // the document records: XML reads the spaces as nothing.
    bool blankElementStartingWith (const char* text)
    {
        const auto length = std::strlen (text);
        const auto start = std::search (bytes.begin(), bytes.end(), text, text + length);
        const auto end = std::find (start, bytes.end(), '>');

        if (end == bytes.end())
            return false;

        std::fill (start, end + 1, ' ');
        return true;
    }

    std::vector<char> bytes;
    size_t position = 0;
};

// A host whose parameter-change callbacks take the lock its saving thread
// holds, as hosts that guard their project model do. A callback made on the
// thread holding the lock goes straight through; the others wait for it,
// unless the test has given up on them.
class LockingComponentHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    void lockOnThisThread()
    {
        hostLock.lock();
        holder = std::this_thread::get_id();
    }

    void unlock()
    {
        holder = std::thread::id();
        hostLock.unlock();
    }

    // Parameter edits reported from a thread other than the lock's holder.
    std::atomic<int> editsFromOtherThreads { 0 };
    std::atomic<bool> givenUp { false };

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return waitForTheHost(); }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        if (holder.load() != std::this_thread::get_id())
            editsFromOtherThreads.fetch_add (1);

        return waitForTheHost();
    }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return waitForTheHost(); }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return waitForTheHost(); }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IComponentHandler::iid)
            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            *object = this;
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    Steinberg::tresult waitForTheHost()
    {
        if (holder.load() == std::this_thread::get_id())
            return Steinberg::kResultOk;

        while (! hostLock.try_lock())
        {
            if (givenUp.load())
                return Steinberg::kResultOk;

            std::this_thread::yield();
        }

        hostLock.unlock();
        return Steinberg::kResultOk;
    }

    std::mutex hostLock;
    std::atomic<std::thread::id> holder {};
};

Steinberg::Vst::ParamID parameterTitled (const RawInstance& instance, const juce::String& title)
{
    for (int i = 0; i < instance.controller->getParameterCount(); ++i)
    {
        const auto info = instance.info (i);

        if (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title))) == title)
            return info.id;
    }

    return Steinberg::Vst::kNoParamId;
}

// A state whose gate element is blanked, so that loading it brings the gate
// back to its default, with the controller showing another gate: the load
// has a parameter to report, as a loaded project usually has.
MemoryStream documentWithoutTheGate (RawInstance& instance, Steinberg::Vst::ParamID gate)
{
    MemoryStream document;
    instance.component->getState (&document);
    document.blankElementStartingWith ("<PARAM id=\"arpgate\"");
    const auto defaultGate = instance.controller->getParamNormalized (gate);
    instance.controller->setParamNormalized (gate, defaultGate > 0.5 ? 0.1 : 0.9);
    return document;
}

std::unique_ptr<juce::XmlElement> documentXml (const MemoryStream& stream)
{
    return juce::AudioProcessor::getXmlFromBinary (stream.bytes.data(), (int) stream.bytes.size());
}

// Runs the host's thread while this one, the host's main thread, never
// serves a message: on Windows this thread is the plug-in's message thread,
// which is then held up for as long as the host thread runs. Gives up after
// a generous time, letting messages through so the host thread can end.
bool runWhileTheMainThreadIsHeld (std::function<void()> hostWork, LockingComponentHandler& handler)
{
    std::atomic<bool> done { false };
    std::thread hostThread ([&] {
        hostWork();
        done = true;
    });

    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (! done.load() && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::yield();

    const auto inTime = done.load();
    handler.givenUp = true;

    while (! done.load())
        juce::dispatchNextMessageOnSystemQueue (true);

    hostThread.join();
    return inTime;
}
} // namespace

// The host loads a state and saves right after on a thread of its own,
// holding its lock, while its main thread is held up. On Windows that is
// the plug-in's message thread; on Linux the plug-in's message thread is
// its own and runs its passes meanwhile, none of which may report to the
// host, which would wait for the lock. The save waits for neither, and it
// is the whole patch that was loaded.
TEST (StateCallHostCheck, SaveReturnsWhileTheMessageThreadWaitsForTheHostsLock)
{
    RawVst3Module raw { vst3Binary() };
    ASSERT_NE (raw.factory, nullptr);
    RawInstance instance (*raw.factory);
    ASSERT_NE (instance.controller, nullptr);

    LockingComponentHandler handler;
    instance.controller->setComponentHandler (&handler);

    const auto gate = parameterTitled (instance, "Gate");
    ASSERT_NE (gate, Steinberg::Vst::kNoParamId);
    auto document = documentWithoutTheGate (instance, gate);
    MemoryStream saved;

    const auto returnedInTime = runWhileTheMainThreadIsHeld (
        [&] {
            handler.lockOnThisThread();
            document.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
            instance.component->setState (&document);
            instance.component->getState (&saved);
            handler.unlock();
        },
        handler);

    EXPECT_TRUE (returnedInTime) << "the load or the save waited for the message thread";
    EXPECT_EQ (handler.editsFromOtherThreads.load(), 0) << "a pass reported a parameter to the host";

    // The document the host just loaded, whole, with the gate it lacked.
    const auto loadedXml = documentXml (document);
    const auto savedXml = documentXml (saved);
    ASSERT_NE (loadedXml, nullptr);
    ASSERT_NE (savedXml, nullptr);

    for (const auto* part : { "Scenes", "Markers" })
        EXPECT_NE (savedXml->getChildByName (part), nullptr) << part;

    for (auto* child : loadedXml->getChildWithTagNameIterator ("PARAM"))
    {
        const auto* twin = savedXml->getChildByAttribute ("id", child->getStringAttribute ("id"));
        ASSERT_NE (twin, nullptr);
        EXPECT_EQ (twin->getStringAttribute ("value"), child->getStringAttribute ("value")) << child->getStringAttribute ("id");
    }

    ASSERT_NE (savedXml->getChildByAttribute ("id", "arpgate"), nullptr);
    instance.controller->setComponentHandler (nullptr);
}

// A host deletes the instance on a thread of its own while it holds the
// lock its parameter callback takes, right after a load: the delete returns,
// since no pass of the message thread calls into the host (one that did
// would wait for the lock while the delete waits for the pass).
TEST (StateCallHostCheck, DeletingWhileHoldingTheHostsLockReturnsWithALoadPending)
{
    RawVst3Module raw { vst3Binary() };
    ASSERT_NE (raw.factory, nullptr);

    auto instance = std::make_unique<RawInstance> (*raw.factory);
    ASSERT_NE (instance->controller, nullptr);

    LockingComponentHandler handler;
    instance->controller->setComponentHandler (&handler);
    const auto gate = parameterTitled (*instance, "Gate");
    ASSERT_NE (gate, Steinberg::Vst::kNoParamId);
    auto document = documentWithoutTheGate (*instance, gate);

    std::atomic<bool> deleted { false };
    std::thread hostThread ([&] {
        handler.lockOnThisThread();
        document.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        instance->component->setState (&document);

        // A pass that behaves sends nothing to wait for, so this waits a few
        // of the poller's idle intervals for one that reports to the host.
        const auto until = juce::Time::getMillisecondCounter() + 1500;

        while (handler.editsFromOtherThreads.load() == 0 && juce::Time::getMillisecondCounter() < until)
            std::this_thread::yield();

        instance.reset();
        handler.unlock();
        deleted = true;
    });

    // The message thread runs its passes meanwhile (on Windows, this one).
    const auto deadline = juce::Time::getMillisecondCounter() + 6000;

    while (! deleted.load() && juce::Time::getMillisecondCounter() < deadline)
        juce::dispatchNextMessageOnSystemQueue (true);

    EXPECT_TRUE (deleted.load()) << "the delete waited for a pass stuck in the host's callback";
    EXPECT_EQ (handler.editsFromOtherThreads.load(), 0) << "a pass reported a parameter to the host";
    handler.givenUp = true;
    hostThread.join();
}
