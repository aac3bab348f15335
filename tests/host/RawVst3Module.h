/*
 * Keeps a VST3 binary loaded for the lifetime of one object and hands out its factory.
 * Construction loads the library, runs its entry function if exported, then fetches the factory;
 * destruction goes backwards through the same steps. Objects made from the factory have to be
 * released first, because their code is unmapped with the library.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <cstring>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

// The module, loaded, entered and left as a host does, without JUCE's
// hosting in between. Windows modules are entered through InitDll and
// ExitDll, Linux ones through ModuleEntry and ModuleExit.
struct RawVst3Module
{
    using FactoryFn = Steinberg::IPluginFactory* (*) ();
    using ExitFn = bool (*)();

   #if JUCE_WINDOWS
    explicit RawVst3Module (const juce::File& binary)
    {
        module = LoadLibraryW (binary.getFullPathName().toWideCharPointer());

        if (module == nullptr)
            return;

        using InitFn = bool (*)();

        if (auto init = reinterpret_cast<InitFn> (reinterpret_cast<void*> (GetProcAddress (module, "InitDll"))))
            init();

        if (auto getFactory = reinterpret_cast<FactoryFn> (reinterpret_cast<void*> (GetProcAddress (module, "GetPluginFactory"))))
            factory = getFactory();
    }

    ~RawVst3Module()
    {
        // The factory's code lives in the module, so its reference goes before the exit call and
        // the unload.
        if (factory != nullptr)
            factory->release();

        if (module != nullptr)
        {
            if (auto exitModule = reinterpret_cast<ExitFn> (reinterpret_cast<void*> (GetProcAddress (module, "ExitDll"))))
                exitModule();

            FreeLibrary (module);
        }
    }

    HMODULE module = nullptr;
   #else
    explicit RawVst3Module (const juce::File& binary)
    {
        // RTLD_NOW resolves undefined functions here, so a missing one fails the load instead of a
        // later call.
        handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return;

        using InitFn = bool (*) (void*);

        // The entry function receives the dlopen handle, unlike InitDll, which takes no argument.
        if (auto init = reinterpret_cast<InitFn> (dlsym (handle, "ModuleEntry")))
            init (handle);

        if (auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory")))
            factory = getFactory();
    }

    ~RawVst3Module()
    {
        if (factory != nullptr)
            factory->release();

        if (handle != nullptr)
        {
            if (auto exitModule = reinterpret_cast<ExitFn> (dlsym (handle, "ModuleExit")))
                exitModule();

            dlclose (handle);
        }
    }

    void* handle = nullptr;
   #endif

    // Returns a reference the caller must release, or null if the factory leaves object untouched.
    template <typename Interface>
    Interface* create (const Steinberg::TUID cid)
    {
        void* object = nullptr;
        factory->createInstance (cid, Interface::iid, &object);
        return static_cast<Interface*> (object);
    }

    // The id of the first class of a category ("Audio Module Class", ...).
    bool findClass (const char* category, Steinberg::TUID cid) const
    {
        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info {};

            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk && juce::String (info.category) == category)
            {
                // An array parameter is really a pointer, so sizeof (cid) would give 8 on a 64-bit
                // build, not the 16 bytes of a TUID. Without a match cid keeps its old contents.
                std::memcpy (cid, info.cid, sizeof (Steinberg::TUID));
                return true;
            }
        }

        return false;
    }

    // Null when loading failed or GetPluginFactory is absent; check it before create() or
    // findClass().
    Steinberg::IPluginFactory* factory = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RawVst3Module)
};
