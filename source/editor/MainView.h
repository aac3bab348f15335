#pragma once

#include "editor/HeaderBar.h"
#include "editor/InfoBar.h"
#include "editor/LayoutMode.h"
#include "editor/PageDragScroll.h"
#include "editor/ParameterWatcher.h"
#include "editor/arp/ArpTab.h"
#include "editor/arranger/ArrangerTab.h"
#include "editor/settings/SettingsTab.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorServices;

// Everything inside the window at its logical size: the header, the tabs
// and the info bar. Runs the window's one timer: at the display's rate while
// anything moves (playback, a pending edit, the pointer, a parameter) and
// for a moment after, slowly while nothing does. Message thread.
class MainView final : public juce::Component, private juce::Timer
{
public:
    static constexpr int headerHeight = 48;
    static constexpr int footerHeight = 48;
    static constexpr int tabBarDepth = 38;
    // On a phone: the header's three rows and an info bar of three lines.
    static constexpr int phoneHeaderHeight = 136;
    static constexpr int phoneFooterHeight = 72;

    static constexpr int frameIntervalMs = 16;
    // Still fast enough to show host automation and expire messages on time.
    static constexpr int idleIntervalMs = 100;
    static constexpr juce::uint32 lingerMs = 1000;

    explicit MainView (EditorServices& services);
    ~MainView() override;

    // The one feedback path: quiet while the model pushes values itself,
    // otherwise announced to the edit history and shown.
    void postMessage (const juce::String& text, const juce::String& key);
    // The display step alone.
    void showMessage (const juce::String& text, const juce::String& key);

    void undo();
    void redo();

    void openScaleEditor();
    void closeScaleEditor();
    void openPresetPanel();
    void closePresetPanel (int index);
    bool hasOpenPanel() const noexcept { return scaleEditor != nullptr || presetPanel != nullptr; }

    void applyTheme();

    // On a phone the tab page is one column that scrolls up and down.
    void setLayoutMode (const LayoutMode& mode);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // One pass of the timer.
    void tick();

    // Runs first in every pass; set by the window.
    std::function<void()> onTick;

    // Every parameter any screen shows, polled by the timer.
    ParameterWatcher& getParameterWatcher() noexcept { return watcher; }

    // Back to the display's rate at once: the user or an edit did something.
    void wake();

    HeaderBar& getHeader() noexcept { return header; }
    InfoBar& getInfoBar() noexcept { return infoBar; }
    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    ArrangerTab& getArrangerTab() noexcept { return arrangerTab; }
    // The phone's scrolling page; not shown on other screens.
    juce::Viewport& getPageViewport() noexcept { return pageViewport; }

private:
    struct PointerWatcher final : juce::MouseListener
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override
        {
            lastWheelMs = juce::Time::getMillisecondCounter();
            onActivity();
        }

        void mouseDown (const juce::MouseEvent&) override { onActivity(); }
        void mouseDrag (const juce::MouseEvent&) override { onActivity(); }
        void mouseUp (const juce::MouseEvent&) override { onActivity(); }

        juce::uint32 lastWheelMs = 0;
        std::function<void()> onActivity;
    };

    // Tells the view when another tab comes to the front: a phone's page
    // takes that tab's height.
    struct TabSwitchWatcher final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { onSwitch(); }

        std::function<void()> onSwitch;
    };

    // The front tab's page height on a phone at that width: what its
    // content needs, and at least what shows.
    int phonePageHeight (int width, int visibleHeight) const;
    juce::Rectangle<int> scaleEditorAnchor() const;

    void timerCallback() override { tick(); }
    bool pointerBusy() const;
    void pace (bool somethingMoved);
    static void deleteLater (std::unique_ptr<juce::Component> component);

    PointerWatcher pointerWatcher;
    EditorServices& services;
    // Before every screen: their controls follow their parameters through it.
    ParameterWatcher watcher;
    juce::uint32 lastMovedMs = 0;
    InfoBar infoBar;
    HeaderBar header;

    std::unique_ptr<juce::Component> scaleEditor, presetPanel;

    ArpTab arpTab { services };
    ArrangerTab arrangerTab { services };
    SettingsTab settingsTab { services };
    // Outlives the tabs it listens to.
    TabSwitchWatcher tabSwitchWatcher;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::Viewport pageViewport;
    std::unique_ptr<PageDragScroll> pageDragScroll;
    LayoutMode layoutMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
};
