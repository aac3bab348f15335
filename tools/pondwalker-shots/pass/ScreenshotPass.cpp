#include "pass/ScreenshotPass.h"

#include "editor/PondwalkerAudioProcessorEditor.h"
#include "model/ParameterIds.h"
#include "pass/ScreenshotShots.h"

namespace
{
constexpr int tickMs = 10;
constexpr const char* themeNames[] = { "light", "dark" };
constexpr double scales[] = { 1.0, 1.5 };
} // namespace

ScreenshotPass::ScreenshotPass (PondwalkerAudioProcessorEditor& editorToShoot, Options optionsToUse)
    : editor (editorToShoot), options (std::move (optionsToUse)), stage { editorToShoot, editorToShoot.getMainView(), editorToShoot }, shots (screenshotShots())
{
}

ScreenshotPass::~ScreenshotPass() { stopTimer(); }

void ScreenshotPass::start (int delayMs)
{
    if (const auto result = options.folder.createDirectory(); result.failed())
        errors.add ("cannot create " + options.folder.getFullPathName() + ": " + result.getErrorMessage());

    originalTheme = editor.context().song.intValue (ParamIds::theme);
    cleanState = stage.captureCleanState();
    originalWidth = editor.getWidth();
    planTasks();
    nextTaskAt = juce::Time::getMillisecondCounter() + (juce::uint32) delayMs;
    startTimer (tickMs);
}

void ScreenshotPass::planTasks()
{
    // A touch screen's window is the screen: one size, both themes.
    const auto touch = editor.getLayoutMode().isTouch();
    const auto sizes = touch ? std::vector<double> { 1.0 } : std::vector<double> (std::begin (scales), std::end (scales));

    for (int theme = 0; theme < 2; ++theme)
    {
        for (const auto scale : sizes)
        {
            tasks.push_back ({ [this, theme, scale] { applyLook (theme, scale); }, 150 });

            for (const auto& shot : shots)
            {
                // Every picture starts from the same state, whatever the
                // shots before it left behind.
                tasks.push_back ({ [this] { stage.returnTo (cleanState); }, 100 });
                tasks.push_back ({ [this, &shot] { shot.prepare (stage); }, shot.settleMs });
                tasks.push_back ({ [this, &shot, theme, scale] {
                                      shoot (shot, theme, scale);

                                      if (shot.cleanup != nullptr)
                                          shot.cleanup (stage);
                                  },
                                   60 });
            }
        }
    }

    tasks.push_back ({ [this] { applyLook (originalTheme, originalWidth / (double) PondwalkerAudioProcessorEditor::baseWidth); }, 0 });
}

void ScreenshotPass::timerCallback()
{
    if (options.keepMusicGoing != nullptr)
        options.keepMusicGoing();

    if (juce::Time::getMillisecondCounter() < nextTaskAt)
        return;

    if (nextTask >= tasks.size())
    {
        finish();
        return;
    }

    const auto& task = tasks[nextTask++];
    task.action();
    nextTaskAt = juce::Time::getMillisecondCounter() + (juce::uint32) task.waitAfterMs;
}

void ScreenshotPass::applyLook (int themeIndex, double scale)
{
    // As the host or the Settings tab's button sets the theme; the shot is taken
    // before the window's watcher hears of it, so it recolours now.
    if (auto* theme = editor.context().parameters.getParameter (ParamIds::theme))
        theme->setValueNotifyingHost (theme->convertTo0to1 ((float) themeIndex));

    editor.applyTheme();

    if (! editor.getLayoutMode().isTouch())
        editor.setSize (juce::roundToInt (PondwalkerAudioProcessorEditor::baseWidth * scale),
                        juce::roundToInt (editor.getBaseHeight() * scale));
}

void ScreenshotPass::shoot (const ScreenshotShot& shot, int themeIndex, double scale)
{
    // Taken from the top-level window so popup menus, which open there, are
    // in the picture.
    auto* top = editor.getTopLevelComponent();
    const auto area = top->getLocalArea (&editor, editor.getLocalBounds());
    const auto image = top->createComponentSnapshot (area, true, 1.0f);
    const auto& layout = editor.getLayoutMode();
    const auto size = layout.isTouch() ? layout.getName() : juce::String (juce::roundToInt (scale * 100.0));
    const auto fileName = shot.name + "-" + themeNames[themeIndex] + "-" + size + ".png";
    const auto file = options.folder.getChildFile (fileName);

    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        errors.add ("cannot write " + file.getFullPathName());
        return;
    }

    auto* record = new juce::DynamicObject();
    record->setProperty ("file", fileName);
    record->setProperty ("screen", shot.name);
    record->setProperty ("theme", themeNames[themeIndex]);
    record->setProperty ("scale", scale);
    record->setProperty ("layout", layout.getName());
    record->setProperty ("width", image.getWidth());
    record->setProperty ("height", image.getHeight());
    record->setProperty ("shows", stage.describe());
    shotRecords.add (juce::var (record));
}

void ScreenshotPass::finish()
{
    stopTimer();
    writeStatus();

    if (options.onFinished != nullptr)
        options.onFinished (errors.isEmpty());
}

void ScreenshotPass::writeStatus() const
{
    if (options.statusFile == juce::File())
        return;

    juce::Array<juce::var> errorList;

    for (const auto& error : errors)
        errorList.add (error);

    auto* status = new juce::DynamicObject();
    status->setProperty ("folder", options.folder.getFullPathName());
    status->setProperty ("complete", true);
    status->setProperty ("shots", shotRecords);
    status->setProperty ("errors", errorList);
    options.statusFile.replaceWithText (juce::JSON::toString (juce::var (status)));
}
