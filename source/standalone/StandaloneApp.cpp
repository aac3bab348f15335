// The standalone app: JUCE's standalone window around the processor, laid
// out for a touch screen when asked, and quitting by itself after a time
// when asked (PWK_AUTORUN_QUIT), for scripted runs.
#include "editor/PondwalkerAudioProcessorEditor.h"
#include "editor/TouchScreenWindow.h"
#include "standalone/TimedQuit.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// After the modules it needs, as JUCE's own standalone app includes it.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "standalone/StandaloneWindow.h"

#include <iostream>

#include <memory>

namespace
{
class StandaloneApp final : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        // Where JUCE's own standalone app keeps its settings, so existing
        // settings files are found.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override
    {
        if (answeredCommandLine (commandLine))
            return;

        const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        mainWindow = std::make_unique<StandaloneWindow> (getApplicationName(), background, appProperties.getUserSettings(), false);
        applyLayoutMode();
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow.reset();
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    // --help and --version print and quit before any window opens, so they
    // work without a display.
    bool answeredCommandLine (const juce::String& commandLine)
    {
        const auto arguments = juce::StringArray::fromTokens (commandLine, true);

        if (arguments.contains ("--version"))
            std::cout << "pondwalker " << JucePlugin_VersionString << "\n";
        else if (arguments.contains ("--help") || arguments.contains ("-h"))
            std::cout << "Usage: pondwalker [--help] [--version]\n\n"
                         "Starts Pondwalker, the scale-aware chord arpeggiator, as an app of its own:\n"
                         "the plug-in's window with a Play button, a tempo and the audition synth.\n"
                         "Choose the audio output and the MIDI keyboard under Options, Audio/MIDI\n"
                         "Settings. The app keeps its audio and MIDI devices in\n"
                         "~/.config/Pondwalker.settings and its theme and tempo in\n"
                         "~/Brindlewick/Pondwalker.settings; the plug-ins keep theirs in the host's project.\n\n"
                         "Options:\n"
                         "  -h, --help   print this help and exit\n"
                         "  --version    print the version and exit\n";
        else
            return false;

        setApplicationReturnValue (0);
        quit();
        return true;
    }

    PondwalkerAudioProcessorEditor* getEditor() const
    {
        auto* processor = mainWindow->getAudioProcessor();
        return processor != nullptr ? dynamic_cast<PondwalkerAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
    }

    // A touch screen's layout, read once: PONDWALKER_LAYOUT "phone" or
    // "tablet", PONDWALKER_SCREEN "<width>x<height>" in pixels.
    void applyLayoutMode()
    {
        const auto mode = LayoutMode::parse (juce::SystemStats::getEnvironmentVariable ("PONDWALKER_LAYOUT", {}),
                                             juce::SystemStats::getEnvironmentVariable ("PONDWALKER_SCREEN", {}));

        if (auto* editor = getEditor(); editor != nullptr && mode.isTouch())
            placeOnTouchScreen (*mainWindow, *editor, mode);
    }

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    TimedQuit timedQuit;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
