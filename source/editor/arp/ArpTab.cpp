#include "editor/arp/ArpTab.h"

#include "editor/EditorServices.h"
#include "editor/ParameterWatcher.h"
#include "editor/arp/PlayheadColumn.h"
#include "editor/theme/Card.h"
#include "editor/theme/ThemePalette.h"
#include "engine/ArrangerWalk.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "editor/GeneratorRequests.h"

ArpTab::ArpTab (EditorServices& editorServices)
    : services (editorServices), context (editorServices.context()), parameters (context.parameters), toolbar (editorServices, layout, random), gridTools (editorServices, layout), cards (editorServices, layout), scenes (editorServices, layout), grid (editorServices, layout)
{
    toolbar.onGridEdit = [this] (const EditFeedback& feedback) { afterGridEdit (feedback); };
    toolbar.onPaste = [this] (bool follow) {
        gridTools.showFollow (follow);
        refreshAll();
    };
    gridTools.onGridEdit = [this] (const EditFeedback& feedback) { afterGridEdit (feedback); };
    gridTools.onLengthChange = [this] {
        refreshGrid();
        refreshLane();
    };
    gridTools.onFollowChange = [this] { refreshSceneButtons(); };
    scenes.onSceneSwitch = [this] { showSwitchedScene(); };
    grid.onLayoutChange = [this] { resized(); };
    pageButtons.onPageChange = [this] (int page) {
        gridPage = page;
        resized();
        repaint();
    };

    // Top to bottom: the panels lie in bands of their own, so keyboard and
    // screen reader order follows the screen.
    for (auto* panel : std::initializer_list<juce::Component*> { &toolbar, &cards, &gridTools, &pageButtons, &grid, &scenes })
        addAndMakeVisible (panel);

    shownScene = context.song.currentSceneIndex();
    shownContentRevision = context.song.contentRevision();

    refreshAll();
    applyTheme();
}

ArpTab::~ArpTab() = default;

// Acted on once the tree's values have followed.
void ArpTab::watchParameters (ParameterWatcher& watcher)
{
    watcher.watch (ParamIds::arpTies, *this, [this] { handleTiesChange(); });
    watcher.watch (ParamIds::arpComplex, *this,
                   [this] { handleComplexChange (context.song.boolValue (ParamIds::arpComplex)); });
}

//==============================================================================
void ArpTab::refreshAll()
{
    refreshGrid();
    refreshLane();
    refreshSceneButtons();
}

void ArpTab::afterGridEdit (const EditFeedback& feedback)
{
    refreshAll();
    services.postMessage (feedback.text, feedback.key);
}

void ArpTab::showSwitchedScene()
{
    shownScene = context.song.currentSceneIndex();
    refreshAll();
}

void ArpTab::applyTheme()
{
    toolbar.applyTheme();
    cards.applyTheme();
    gridTools.applyTheme();
    pageButtons.applyTheme();
    grid.applyTheme();
    repaint();
}

//==============================================================================
void ArpTab::tick()
{
    toolbar.refreshUndoRedo();
    followPlayingScene();
    updatePlayhead();

    auto& song = context.song;
    const auto revision = song.contentRevision();

    if (song.currentSceneIndex() != shownScene || revision != shownContentRevision)
    {
        shownScene = song.currentSceneIndex();
        shownContentRevision = revision;
        refreshAll();
    }

    if (context.requests.followPlayingScene)
    {
        const auto marker = Arrangement::activeMarkerAt (
            song.markers(), context.playback.getPlayheadStep());

        if (marker != shownMarker)
        {
            shownMarker = marker;
            refreshAll();
        }
    }
    else
    {
        shownMarker = -2;
    }

    serveGeneratorRequests();
    updateForcedValues();
}

void ArpTab::followPlayingScene()
{
    if (! context.requests.followPlayingScene)
        return;

    auto& song = context.song;
    const auto playing =
        ArrangerWalk::playingScene (song, context.playback.getPlayheadStep());

    if (playing != song.currentSceneIndex())
    {
        song.switchScene (playing);
        shownScene = song.currentSceneIndex();
        refreshAll();
    }
}

void ArpTab::updatePlayhead()
{
    const auto& song = context.song;
    const auto step = context.playback.getPlayheadStep();

    PlayheadHighlight state;
    state.playing = context.playback.isTransportPlaying() && song.boolValue (ParamIds::arpEnabled);
    state.playingScene = ArrangerWalk::playingScene (song, step);
    state.showsPlayingScene = context.requests.followPlayingScene || state.playingScene == song.currentSceneIndex();
    state.column =
        playheadColumn (song.markers(), song.boolValue (ParamIds::arpArrangerEnabled),
                        step, song.intValue (ParamIds::arpRate), grid.gridLength());

    if (state != shownPlayhead)
    {
        shownPlayhead.repaintIn (*this, layout);
        shownPlayhead = state;
        shownPlayhead.repaintIn (*this, layout);
    }
}

void ArpTab::serveGeneratorRequests()
{
    for (const auto& feedback : performPendingGeneratorRequests (context.song, context.requests, random))
        afterGridEdit (feedback);
}

void ArpTab::updateForcedValues()
{
    const auto values = forcedValuesAt (context.song, context.playback.getPlayheadStep(),
                                        shownPlayhead.showsPlayingScene);

    if (values == shownForcedValues)
        return;

    shownForcedValues = values;
    cards.showForcedValues (values);
}

//==============================================================================
void ArpTab::handleTiesChange()
{
    grid.cancelTieDrag();
    resized();
    refreshGrid();
    refreshLane();
    repaint();
}

void ArpTab::handleComplexChange (bool complex)
{
    if (! complex)
        GridEdit::enforceSingleVoice (context.song);

    resized();
    refreshGrid();
    refreshLane();
    repaint();
}

//==============================================================================
ArpTabLayout::Options ArpTab::layoutOptions() const
{
    const auto& song = context.song;
    return { song.boolValue (ParamIds::arpTies), song.boolValue (ParamIds::arpComplex), grid.isDrawView(), gridPage };
}

int ArpTab::getContentHeight (int width) const
{
    return ArpTabLayout::compute (width, 0, layoutOptions()).contentHeight;
}

void ArpTab::resized()
{
    layout = ArpTabLayout::compute (getWidth(), getHeight(), layoutOptions());

    for (auto* panel : std::initializer_list<juce::Component*> { &toolbar, &gridTools, &pageButtons, &cards, &scenes, &grid })
        panel->setBounds (getLocalBounds());

    toolbar.layOut();
    cards.layOut();
    gridTools.layOut();
    pageButtons.layOut();
    grid.layOut();
    scenes.layOut();

    if (layout.contentHeight != shownContentHeight)
    {
        shownContentHeight = layout.contentHeight;

        if (onContentHeightChange != nullptr)
            onContentHeightChange();
    }
}

void ArpTab::paint (juce::Graphics& g)
{
    const auto& palette = ThemePalette::of (*this);
    g.fillAll (palette.background);

    for (const auto& card : { layout.toolbarCard, layout.inputCard, layout.arpCard,
                              layout.gridCard })
        paintCard (g, card.toFloat(), palette);

    shownPlayhead.paint (g, layout, palette);
}
