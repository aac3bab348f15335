#include "editor/MainView.h"

#include "editor/EditorServices.h"
#include "editor/PondwalkerAudioProcessorEditor.h"
#include "editor/presets/PresetPanel.h"
#include "editor/presets/PresetSaveDialog.h"
#include "editor/scale/ScaleEditorPanel.h"
#include "editor/theme/ThemePalette.h"
#include "model/ParameterIds.h"

namespace
{
// A wheel gesture counts as one edit while events keep coming this often.
constexpr juce::uint32 wheelGestureMs = 350;
} // namespace

MainView::MainView (EditorServices& editorServices)
    : services (editorServices), watcher (editorServices.context().parameters), header (editorServices, [this] (const juce::String& text, const juce::String& key) { showMessage (text, key); })
{
    addAndMakeVisible (header);
    addAndMakeVisible (infoBar);

    header.onOpenScaleEditor = [this] { openScaleEditor(); };
    header.presets.presetBox.onPopupRequested = [this] { openPresetPanel(); };
    header.presets.saveButton.onClick = [this] {
        PresetSaveDialog::open (services, header.presets, [this] (const juce::String& text, const juce::String& key) { showMessage (text, key); });
    };

    settingsTab.onThemeChanged = [this] {
        if (auto* editor = findParentComponentOfClass<PondwalkerAudioProcessorEditor>())
            editor->applyTheme();
    };

    tabs.setTabBarDepth (tabBarDepth);
    tabs.setOutline (0);
    const auto background = ThemePalette::of (*this).background;
    tabs.addTab ("Arp", background, &arpTab, false);
    tabs.addTab ("Arranger", background, &arrangerTab, false);
    tabs.addTab ("Settings", background, &settingsTab, false);
    addAndMakeVisible (tabs);

    arpTab.watchParameters (watcher);
    watcher.onMessageThreadMove = [this] { wake(); };
    pointerWatcher.onActivity = [this] { wake(); };
    addMouseListener (&pointerWatcher, true);
    wake();
    services.context().history.ensureBaseline();
}

MainView::~MainView()
{
    stopTimer();
    removeMouseListener (&pointerWatcher);
    services.context().history.commit();
}

void MainView::postMessage (const juce::String& text, const juce::String& key)
{
    auto& song = services.context().song;
    auto& history = services.context().history;

    if (song.isPushingOwnValues())
    {
        history.announceEdit (text, true);
        return;
    }

    history.announceEdit (text, false);
    showMessage (text, key);
}

void MainView::showMessage (const juce::String& text, const juce::String& key)
{
    infoBar.showMessage (text, key);
    wake();
}

// The undo and redo messages go straight to the info bar: they are not
// edits of their own to label.
void MainView::undo()
{
    juce::String label;

    if (services.context().history.undo (label))
        showMessage ("Undo: " + label, "action.undo");
    else
        showMessage ("Nothing to undo", "action.undo_empty");
}

void MainView::redo()
{
    juce::String label;

    if (services.context().history.redo (label))
        showMessage ("Redo: " + label, "action.redo");
    else
        showMessage ("Nothing to redo", "action.redo_empty");
}

void MainView::openScaleEditor()
{
    if (scaleEditor != nullptr)
        return;

    closePresetPanel (-1);
    auto panel = std::make_unique<ScaleEditorPanel> (services);
    panel->onClose = [this] { closeScaleEditor(); };
    addAndMakeVisible (*panel);
    panel->setBounds (getLocalBounds());
    panel->setAnchor (scaleEditorAnchor(), getHeight() - headerHeight);
    panel->grabKeyboardFocus();
    scaleEditor = std::move (panel);
}

void MainView::closeScaleEditor()
{
    if (scaleEditor == nullptr)
        return;

    scaleEditor->setVisible (false);
    removeChildComponent (scaleEditor.get());
    deleteLater (std::move (scaleEditor));
}

void MainView::openPresetPanel()
{
    if (presetPanel != nullptr)
        return;

    closeScaleEditor();
    auto& controls = header.presets;
    auto& library = services.context().presets;
    // Presets saved or deleted by another instance show up.
    library.reload();
    controls.refreshPresetBox();

    auto panel = std::make_unique<PresetPanel> (library.entries(), library.factoryCount(), controls.presetBox.getSelectedId() - 1, controls.lastPresetWasUser);
    panel->onSelect = [this] (int index) { closePresetPanel (index); };
    panel->onClose = [this] { closePresetPanel (-1); };
    panel->onTab = [this] (bool user) { header.presets.lastPresetWasUser = user; };
    addAndMakeVisible (*panel);
    // Its colours come from the window it is now in.
    panel->applyTheme();
    panel->setBounds (getLocalBounds());
    panel->setAnchor (PresetPanelLayout::anchorFor (getLocalArea (&header, controls.presetBox.getBounds()), getLocalArea (&header, controls.previousButton.getBounds())), getHeight() - headerHeight);
    panel->grabKeyboardFocus();
    presetPanel = std::move (panel);
}

void MainView::closePresetPanel (int index)
{
    if (presetPanel == nullptr)
        return;

    presetPanel->setVisible (false);
    removeChildComponent (presetPanel.get());
    deleteLater (std::move (presetPanel));

    if (index >= 0)
        juce::MessageManager::callAsync ([safeThis = SafePointer<MainView> (this), index] {
            if (safeThis != nullptr)
                safeThis->header.presets.presetBox.setSelectedId (index + 1, juce::sendNotificationSync);
        });
}

void MainView::deleteLater (std::unique_ptr<juce::Component> component)
{
    std::shared_ptr<juce::Component> owned (std::move (component));
    juce::MessageManager::callAsync ([owned] {});
}

void MainView::applyTheme()
{
    // A tab page behind the front one has no parent, so it holds the
    // window's look and feel (and with it the palette) itself.
    for (auto* page : { (juce::Component*) &arpTab, (juce::Component*) &arrangerTab, (juce::Component*) &settingsTab })
        page->setLookAndFeel (&getLookAndFeel());

    const auto background = ThemePalette::of (*this).background;

    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.setTabBackgroundColour (i, background);

    header.applyTheme();
    infoBar.applyTheme();
    arpTab.applyTheme();
    arrangerTab.applyTheme();
    settingsTab.applyTheme();
    repaint();
}

void MainView::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::of (*this).background);
}

void MainView::setLayoutMode (const LayoutMode& mode)
{
    layoutMode = mode;
    header.setInRows (mode.isTouch());
    header.setTouchSized (mode.isTouch());

    if (! mode.isTouch())
        return;

    pageDragScroll = std::make_unique<PageDragScroll> (pageViewport);
    pageViewport.setScrollBarsShown (true, false);
    pageViewport.setScrollBarThickness (6);
    pageViewport.setViewedComponent (&tabs, false);
    addAndMakeVisible (pageViewport);

    tabSwitchWatcher.onSwitch = [this] {
        pageViewport.setViewPosition (0, 0);
        resized();
    };
    tabs.getTabbedButtonBar().addChangeListener (&tabSwitchWatcher);
    arpTab.onContentHeightChange = [this] { resized(); };
    resized();
}

int MainView::phonePageHeight (int width, int visibleHeight) const
{
    const auto* page = tabs.getCurrentContentComponent();
    const auto content = page == &arpTab        ? arpTab.getContentHeight (width)
                         : page == &settingsTab ? settingsTab.getContentHeight (width)
                                                : 0;
    return juce::jmax (visibleHeight, tabBarDepth + content);
}

juce::Rectangle<int> MainView::scaleEditorAnchor() const
{
    // On a touch screen the editor spans the screen under the whole header.
    if (layoutMode.isTouch())
        return header.getBounds();

    return getLocalArea (&header, header.scaleMenu.getBounds());
}

void MainView::resized()
{
    const auto phone = layoutMode.isTouch();
    auto area = getLocalBounds();
    header.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), phone ? phoneHeaderHeight : headerHeight)));
    infoBar.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), phone ? phoneFooterHeight : footerHeight)));

    if (phone)
    {
        pageViewport.setBounds (area);
        const auto width = area.getWidth() - pageViewport.getScrollBarThickness();
        tabs.setSize (width, phonePageHeight (width, area.getHeight()));
    }
    else
    {
        tabs.setBounds (area);
    }

    // Each panel covers the view and anchors its card under its header control.
    for (auto* panel : { scaleEditor.get(), presetPanel.get() })
        if (panel != nullptr)
            panel->setBounds (getLocalBounds());
}

void MainView::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == this)
    {
        closeScaleEditor();
        closePresetPanel (-1);
    }
}

bool MainView::pointerBusy() const
{
    return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0
           || juce::Time::getMillisecondCounter() - pointerWatcher.lastWheelMs < wheelGestureMs;
}

void MainView::wake()
{
    lastMovedMs = juce::Time::getMillisecondCounter();

    if (getTimerInterval() != frameIntervalMs)
        startTimer (frameIntervalMs);
}

void MainView::pace (bool somethingMoved)
{
    const auto now = juce::Time::getMillisecondCounter();

    if (somethingMoved)
        lastMovedMs = now;

    const auto interval = now - lastMovedMs < lingerMs ? frameIntervalMs : idleIntervalMs;

    if (getTimerInterval() != interval)
        startTimer (interval);
}

void MainView::tick()
{
    if (onTick != nullptr)
        onTick();

    const auto parametersMoved = watcher.poll();
    auto& context = services.context();
    const auto busy = pointerBusy();
    context.history.tick (busy);
    infoBar.expire();
    header.updateStatusText();
    header.syncRootAndScaleFromMarkers();
    header.updateScaleEnablement();
    arpTab.tick();
    arrangerTab.tick();

    if (auto* panel = dynamic_cast<ScaleEditorPanel*> (scaleEditor.get()))
        panel->tick();

    pace (parametersMoved || busy || context.history.hasPendingEdit() || context.playback.isTransportPlaying());
}
