// Feeds arbitrary bytes to the built VST3 as a host hands back a project's
// state: IComponent::setState on a stream holding them. JUCE's wrapper reads
// its own trailer off the end before the plug-in's state reader sees the
// rest, so this covers what the wrapper does with damaged data, not only
// the reader. Every load is followed by a save of what it left.
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
bool sameId (const Steinberg::TUID a, const Steinberg::TUID b) { return std::memcmp (a, b, sizeof (Steinberg::TUID)) == 0; }

// A host's memory stream, as much of one as the wrapper asks for.
class MemoryStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    explicit MemoryStream (std::vector<char> initialBytes)
        : bytes (std::move (initialBytes)) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        *object = nullptr;

        if (sameId (iid, Steinberg::FUnknown_iid) || sameId (iid, Steinberg::IBStream_iid))
            *object = static_cast<Steinberg::IBStream*> (this);
        else if (sameId (iid, Steinberg::ISizeableStream_iid))
            *object = static_cast<Steinberg::ISizeableStream*> (this);

        if (*object == nullptr)
            return Steinberg::kNoInterface;

        addRef();
        return Steinberg::kResultOk;
    }

    // Lives on the fuzzer's stack; the counts only keep the interface whole.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto count = (size_t) std::clamp ((Steinberg::int64) numBytes, (Steinberg::int64) 0, (Steinberg::int64) bytes.size() - position);
        if (count > 0)
            std::memcpy (buffer, bytes.data() + position, count);
        position += (Steinberg::int64) count;

        if (numBytesRead != nullptr)
            *numBytesRead = (Steinberg::int32) count;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return Steinberg::kInvalidArgument;

        const auto* from = static_cast<const char*> (buffer);
        bytes.resize ((size_t) position);
        bytes.insert (bytes.end(), from, from + numBytes);
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekCur ? position : mode == kIBSeekEnd ? (Steinberg::int64) bytes.size()
                                                                             : 0;
        position = std::clamp (base + pos, (Steinberg::int64) 0, (Steinberg::int64) bytes.size());

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = (Steinberg::int64) bytes.size();
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override
    {
        bytes.resize ((size_t) std::max ((Steinberg::int64) 0, size));
        return Steinberg::kResultOk;
    }

private:
    std::vector<char> bytes;
    Steinberg::int64 position = 0;
    std::atomic<Steinberg::uint32> references { 1 };
};

// One module and one component for the whole run, never unloaded: building
// one per input would spend the run on construction. The module is entered
// as a Linux host enters it.
Steinberg::Vst::IComponent* fuzzComponent()
{
    static auto* component = []() -> Steinberg::Vst::IComponent* {
        auto* module = dlopen (PONDWALKER_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);

        if (module == nullptr)
        {
            std::fprintf (stderr, "cannot load %s: %s\n", PONDWALKER_VST3_BINARY, dlerror());
            return nullptr;
        }

        using EntryFn = bool (*) (void*);
        using FactoryFn = Steinberg::IPluginFactory* (*) ();
        auto entry = reinterpret_cast<EntryFn> (dlsym (module, "ModuleEntry"));
        auto getFactory = reinterpret_cast<FactoryFn> (dlsym (module, "GetPluginFactory"));

        if (entry == nullptr || getFactory == nullptr || ! entry (module))
            return nullptr;

        auto* factory = getFactory();

        for (Steinberg::int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};

            if (factory->getClassInfo (i, &info) != Steinberg::kResultOk || std::strcmp (info.category, "Audio Module Class") != 0)
                continue;

            void* object = nullptr;
            factory->createInstance (info.cid, Steinberg::Vst::IComponent_iid, &object);

            if (auto* created = static_cast<Steinberg::Vst::IComponent*> (object))
            {
                created->initialize (nullptr);
                return created;
            }
        }

        return nullptr;
    }();

    return component;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The run stops at once rather than fuzz nothing.
    if (fuzzComponent() == nullptr)
        std::abort();

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto* component = fuzzComponent();
    const auto* text = reinterpret_cast<const char*> (data);

    MemoryStream state ({ text, text + std::min (size, (std::size_t) 1 << 24) });
    component->setState (&state);

    MemoryStream saved ({});
    component->getState (&saved);
    return 0;
}
