// The standalone app: JUCE's standalone window around the processor, with
// the developer facilities the plug-in binaries leave out: the screenshot
// pass (PWK_AUTORUN) and the timed quit (PWK_AUTORUN_QUIT).
#include "editor/PondwalkerAudioProcessorEditor.h"
#include "editor/TouchScreenWindow.h"
#include "standalone/autorun/AutoRunController.h"
#include "standalone/autorun/AutorunQuit.h"
#include "standalone/autorun/SelfDrivenPlayback.h"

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
        startScreenshotPassIfAsked();
    }

    void shutdown() override
    {
        autoRun.reset();
        playback.reset();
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

    void startScreenshotPassIfAsked()
    {
        const auto folder = AutoRunController::folderFromEnvironment();
        auto* editor = getEditor();

        if (folder == juce::File() || editor == nullptr)
            return;

        playback = std::make_unique<SelfDrivenPlayback> (*mainWindow->getAudioProcessor(), editor->context(), true);

        AutoRunController::Options options;
        options.folder = folder;
        options.statusFile = AutoRunController::statusFileFromEnvironment();
        options.keepMusicGoing = [this] { playback->keepGoing(); };
        // PWK_AUTORUN_QUIT keeps its meaning (quit after that many seconds)
        // and also quits as soon as the pass is done.
        options.onFinished = [] (bool) {
            if (juce::SystemStats::getEnvironmentVariable ("PWK_AUTORUN_QUIT", {}).isNotEmpty())
                juce::MessageManager::callAsync ([] {
                    if (auto* app = juce::JUCEApplicationBase::getInstance())
                        app->systemRequestedQuit();
                });
        };

        autoRun = std::make_unique<AutoRunController> (*editor, std::move (options));
        autoRun->start (500);
    }

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<SelfDrivenPlayback> playback;
    std::unique_ptr<AutoRunController> autoRun;
    AutorunQuit autorunQuit;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
