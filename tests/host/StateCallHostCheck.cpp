#include "RawVst3Instance.h"
#include "RawVst3Module.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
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
// thread holding the lock goes straight through.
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

    std::atomic<int> callbacksKeptWaiting { 0 };

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return waitForTheHost(); }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override { return waitForTheHost(); }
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

        callbacksKeptWaiting.fetch_add (1);
        const std::lock_guard<std::mutex> lock (hostLock);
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
} // namespace

// The host loads a state and saves right after, holding its lock, while the
// plug-in's message thread applies the load and reports the parameters it
// changed to the host, which keeps that callback waiting for the lock. The
// save must neither wait for the message thread nor lose part of the patch.
TEST (StateCallHostCheck, SaveReturnsWhileTheMessageThreadWaitsForTheHostsLock)
{
    RawVst3Module raw { vst3Binary() };
    ASSERT_NE (raw.factory, nullptr);
    RawInstance instance (*raw.factory);
    ASSERT_NE (instance.controller, nullptr);

    LockingComponentHandler handler;
    instance.controller->setComponentHandler (&handler);

    MemoryStream document;
    ASSERT_EQ (instance.component->getState (&document), Steinberg::kResultOk);

    // The document lacks the gate, which the load brings back to its
    // default on the message thread, reporting the change to the host.
    const auto gate = parameterTitled (instance, "Gate");
    ASSERT_NE (gate, Steinberg::Vst::kNoParamId);
    const auto defaultGate = instance.controller->getParamNormalized (gate);
    ASSERT_TRUE (document.blankElementStartingWith ("<PARAM id=\"arpgate\""));
    instance.controller->setParamNormalized (gate, defaultGate > 0.5 ? 0.1 : 0.9);

    handler.lockOnThisThread();
    document.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    instance.component->setState (&document);

    // Time for the message thread to apply the load and get stuck on the lock.
    for (int waited = 0; waited < 100 && handler.callbacksKeptWaiting.load() == 0; ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    MemoryStream saved;
    std::atomic<bool> saveReturned { false };
    std::thread saver ([&] {
        instance.component->getState (&saved);
        saveReturned = true;
    });

    for (int waited = 0; waited < 100 && ! saveReturned.load(); ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    const auto returnedInTime = saveReturned.load();
    handler.unlock();
    saver.join();

    EXPECT_GT (handler.callbacksKeptWaiting.load(), 0) << "the message thread never called the host";
    EXPECT_TRUE (returnedInTime) << "the save waited for the message thread";

    // The document the host just loaded, whole.
    EXPECT_EQ (saved.bytes, document.bytes);

    for (const auto* part : { "<PARAMS", "arpmode", "<Scenes", "<Markers" })
        EXPECT_TRUE (saved.contains (part)) << part;

    // Let go, the message thread finishes the load.
    for (int waited = 0; waited < 100 && std::abs (instance.controller->getParamNormalized (gate) - defaultGate) > 1.0e-6; ++waited)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    EXPECT_NEAR (instance.controller->getParamNormalized (gate), defaultGate, 1.0e-6);
    instance.controller->setComponentHandler (nullptr);
}
