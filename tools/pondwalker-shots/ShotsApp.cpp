// pondwalker-shots <folder> [<status.json>]
//
// Writes a screenshot of every screen in both themes, at 100 % and 150 % on
// the desktop and at the screen's size on a phone or a tablet, and a JSON
// record of them: a processor and its editor in a window of their own,
// playing a held chord, without an audio device. Needs a display; under
// xvfb-run it runs anywhere.
#include "editor/PondwalkerAudioProcessorEditor.h"
#include "pass/ScreenshotPass.h"
#include "pass/SelfDrivenPlayback.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
class ShotsApp final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "pondwalker-shots"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void systemRequestedQuit() override { quit(); }
    void unhandledException (const std::exception*, const juce::String&, int) override {}

    void initialise (const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();

        if (arguments.isEmpty())
        {
            std::cerr << "usage: pondwalker-shots <folder> [<status.json>]\n";
            setApplicationReturnValue (2);
            quit();
            return;
        }

        const auto here = juce::File::getCurrentWorkingDirectory();
        processor = std::make_unique<PondwalkerAudioProcessor>();
        editor.reset (dynamic_cast<PondwalkerAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        // As the standalone app reads them: a touch screen's layout.
        const auto layout = LayoutMode::parse (juce::SystemStats::getEnvironmentVariable ("PONDWALKER_LAYOUT", {}),
                                               juce::SystemStats::getEnvironmentVariable ("PONDWALKER_SCREEN", {}));

        if (layout.isTouch())
            editor->setLayoutMode (layout);

        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        playback = std::make_unique<SelfDrivenPlayback> (*processor, editor->context());

        ScreenshotPass::Options options;
        options.folder = here.getChildFile (arguments[0]);
        options.statusFile = arguments.size() > 1 ? here.getChildFile (arguments[1]) : juce::File();
        options.keepMusicGoing = [this] { playback->keepGoing(); };
        options.onFinished = [this] (bool succeeded) {
            setApplicationReturnValue (succeeded ? 0 : 1);
            juce::MessageManager::callAsync ([this] { quit(); });
        };

        pass = std::make_unique<ScreenshotPass> (*editor, std::move (options));
        pass->start();
    }

    void shutdown() override
    {
        pass.reset();
        playback.reset();

        if (editor != nullptr)
            processor->editorBeingDeleted (editor.get());

        editor.reset();
        processor.reset();
    }

private:
    std::unique_ptr<PondwalkerAudioProcessor> processor;
    std::unique_ptr<PondwalkerAudioProcessorEditor> editor;
    std::unique_ptr<SelfDrivenPlayback> playback;
    std::unique_ptr<ScreenshotPass> pass;
};

juce::JUCEApplicationBase* createShotsApp() { return new ShotsApp(); }
} // namespace

// The shared code is built as a plug-in, where JUCE's app macro is not
// available; this is what it expands to.
int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createShotsApp;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
