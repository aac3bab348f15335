#pragma once

#include "editor/theme/Metrics.h"
#include "editor/widgets/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class EditorServices;
class SongModel;

// The lower half of the Arranger tab: one block per marker inside the
// arrangement, in position order, and one line per action. Its own edits
// are taken in once a burst of them is over; any other edit of the song on
// the timer's next pass. Message thread.
class MarkerEditor final : public juce::Component, private juce::AsyncUpdater
{
public:
    class MarkerRow;

    static constexpr int lineHeight = 30;
    // Narrower than a screen's one-column width, as on a phone or a
    // tablet, each line takes two rows.
    static constexpr int narrowWidth = Metrics::narrowWidth;
    static constexpr int lineHeightFor (int width) noexcept { return width < narrowWidth ? 2 * lineHeight : lineHeight; }

    explicit MarkerEditor (EditorServices& services);
    ~MarkerEditor() override;

    // Deletes every row and builds the list again from the model.
    void rebuild();
    // Rebuilds when markers or actions were added, removed or reordered;
    // otherwise reloads the rows in place, so a control being held survives.
    void refreshFromModel();

    // One pass of the window's timer.
    void tick();

    // Called by the rows.
    void postMessage (const juce::String& text, const juce::String& key);
    void triggerChange() { triggerAsyncUpdate(); }
    bool hasPendingChange() const { return isUpdatePending(); }
    // A row wrote the markers and shows what it wrote: the timer's pass
    // leaves the rows alone, so a control being held keeps its row.
    void noteOwnEdit() noexcept;
    SongModel& getSong() noexcept { return song; }
    int getLengthSteps() const;
    int getDegreeCount() const;

    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::TextButton& getAddMarkerButton() noexcept { return addMarkerButton; }
    int getNumRows() const noexcept;
    MarkerRow* getRow (int index) const noexcept;

    void addMarker();

    // Reapplies the current palette to the rows' own colours.
    void applyTheme();

    void resized() override;

private:
    void handleAsyncUpdate() override;
    juce::Array<int> currentStructure() const;
    void layoutContent();

    EditorServices& services;
    SongModel& song;
    juce::Viewport viewport;
    juce::Component content;
    juce::OwnedArray<MarkerRow> rows;
    juce::TextButton addMarkerButton { "+ Add marker" };
    juce::Array<int> builtStructure;
    int shownContentRevision = -1;
    std::unique_ptr<ParameterBinding> scaleAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarkerEditor)
};
