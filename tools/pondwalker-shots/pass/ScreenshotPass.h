#pragma once

#include "pass/ScreenshotShot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class PondwalkerAudioProcessorEditor;

// The scripted screenshot pass: every shot of the list in both themes at
// 100 % and 150 %, written as PNGs into a folder, with a JSON record of what
// was shot and of any error. Message thread.
class ScreenshotPass final : private juce::Timer
{
public:
    struct Options
    {
        juce::File folder;
        // Empty: no record is written.
        juce::File statusFile;
        // Called every few milliseconds while the pass runs, so something
        // plays: the held chord, the transport, the playhead.
        std::function<void()> keepMusicGoing;
        std::function<void (bool succeeded)> onFinished;
    };

    ScreenshotPass (PondwalkerAudioProcessorEditor& editor, Options options);
    ~ScreenshotPass() override;

    void start (int delayMs = 300);

private:
    struct Task
    {
        std::function<void()> action;
        int waitAfterMs = 0;
    };

    void timerCallback() override;
    void planTasks();
    void applyLook (int themeIndex, double scale);
    void shoot (const ScreenshotShot& shot, int themeIndex, double scale);
    void finish();
    void writeStatus() const;

    PondwalkerAudioProcessorEditor& editor;
    Options options;
    ShotStage stage;
    std::vector<ScreenshotShot> shots;
    std::vector<Task> tasks;
    size_t nextTask = 0;
    juce::uint32 nextTaskAt = 0;

    juce::Array<juce::var> shotRecords;
    juce::StringArray errors;
    CleanState cleanState;
    int originalTheme = 0;
    int originalWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenshotPass)
};
