#include "ArpTabFixture.h"
#include "RepaintRecorder.h"
#include "editor/arp/GateButton.h"
#include "editor/arp/LaneDestinationMenu.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// The ids of the items the popup shows ticked.
std::vector<int> tickedItems (const ItemPickComboBox& box)
{
    std::vector<int> ticked;
    const auto menu = box.buildPopupMenu();

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().isTicked)
            ticked.push_back (it.getItem().itemID);

    return ticked;
}
} // namespace

TEST_F (ArpTabFixture, RateAndLaneMenusTickTheCurrentItemAlone)
{
    struct Case
    {
        const char* parameter;
        float value;
        int tickedId;
    };

    const Case cases[] = {
        { ParamIds::arpRate, 0.0f, 1 },
        { ParamIds::arpRate, 5.0f, 6 },
        { ParamIds::arpCcLaneNumber, -2.0f, 1 },
        { ParamIds::arpCcLaneNumber, 74.0f, 4 },
        { ParamIds::arpCcLaneNumber, 20.0f, LaneDestinationMenu::customItem },
    };

    for (const auto& c : cases)
    {
        setAndSettle (c.parameter, c.value);
        arp().refreshLane();
        auto& box = c.parameter == ParamIds::arpRate ? arp().getRateMenu() : arp().getLaneMenu();
        EXPECT_EQ (tickedItems (box), std::vector<int> { c.tickedId }) << c.parameter << " = " << c.value;
    }
}

TEST_F (ArpTabFixture, WithTiesOffTheSpaceRightOfAFullGridStartsNoTieDrag)
{
    setAndSettle (ParamIds::arpTies, 0.0f);
    setAndSettle (ParamIds::arpGridLength, 15.0f);
    auto& song = processor->getEditorContext().song;
    song.editLive ([] (LiveLayer& live) {
        live.cells[GridRow::root][15] = 1;
        live.ties[GridRow::root][0] = 1;
    });
    arp().refreshGrid();
    const auto tiesBefore = song.liveTies();
    markShown();

    const auto& layout = arp().getLayout();
    const juce::Point<float> spare { (float) (layout.firstCellX + 16 * layout.cellPitch + layout.cellPitch / 2),
                                     cellCentre (GridRow::root, 0).y };
    press (arp(), spare);
    drag (arp(), spare.translated (16.0f, 0.0f));
    release (arp(), spare.translated (16.0f, 0.0f));
    flushMessages();

    EXPECT_EQ (song.liveTies(), tiesBefore);
    EXPECT_EQ (rowCell (GridRow::root, 15), 1);
    EXPECT_TRUE (nothingShown()) << infoText();
}

// The highlight is drawn from the playhead column; a column the playhead
// reaches or leaves that is not repainted keeps a stale picture.
TEST_F (ArpTabFixture, ThePlayheadRepaintsTheFirstColumnAsItArrivesAndAsItLeaves)
{
    setAndSettle (ParamIds::arpGridLength, 3.0f); // four columns: the loop wraps soon
    RepaintRecorder recorder (arp());
    const auto firstColumn = arp().getLayout().playheadBounds (0);

    ASSERT_TRUE (playUntilThePlayheadRuns());
    ASSERT_TRUE (pumpUntil ([this] { return arp().getPlayheadColumn() == 0; }, 1000));
    EXPECT_TRUE (recorder.covered (firstColumn)) << "arriving";

    recorder.clear();
    for (int i = 0; i < 200 && arp().getPlayheadColumn() == 0; ++i)
    {
        playBlocks (1);
        flushMessages();
    }
    ASSERT_EQ (arp().getPlayheadColumn(), 1);
    EXPECT_TRUE (recorder.covered (firstColumn)) << "leaving";
}

// The closed lane box names the lane's destination, the same with ties on;
// the open menu's Custom entry names the CC only while a custom one is in use.
TEST_F (ArpTabFixture, TheLaneBoxNamesItsDestination)
{
    const struct
    {
        float destination;
        bool ties;
        const char* closed;
        const char* customEntry;
    } cases[] = {
        { -2.0f, false, "Mod: Off", "Custom..." },
        { -1.0f, false, "Velocity", "Custom..." },
        { 74.0f, false, "Cutoff", "Custom..." },
        { 70.0f, false, "Character", "Custom..." },
        { 70.0f, true, "Character", "Custom..." },
        { 0.0f, false, "CC0", "Custom (CC0)..." },
        { 20.0f, true, "CC20", "Custom (CC20)..." },
        { 127.0f, false, "CC127", "Custom (CC127)..." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.destination) + (c.ties ? ", ties" : ""));
        setAndSettle (ParamIds::arpTies, c.ties ? 1.0f : 0.0f);
        setAndSettle (ParamIds::arpCcLaneNumber, c.destination);
        arp().refreshLane();
        auto& box = arp().getLaneMenu();
        EXPECT_EQ (box.getText(), c.closed);

        juce::String customEntry;
        const auto menu = box.buildPopupMenu();

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == LaneDestinationMenu::customItem)
                customEntry = it.getItem().text;

        EXPECT_EQ (customEntry, c.customEntry);
    }
}

// With Ties on a tied note's tail is drawn over the columns it holds, in the
// note's colour; with Ties off those columns show no tail.
TEST_F (ArpTabFixture, TieTailsShowWithTiesOn)
{
    processor->getEditorContext().song.editLive ([] (LiveLayer& live) {
        live.cells[GridRow::step][2] = 1;

        for (int column = 3; column <= 5; ++column)
            live.ties[GridRow::step][(size_t) column] = 1;
    });
    arp().refreshGrid();

    const auto tailCentre = [this] {
        flushMessages();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto at = editor->getLocalPoint (&arp(), cellCentre (GridRow::step, 4).toInt());
        return image.getPixelAt (at.x, at.y);
    };

    setAndSettle (ParamIds::arpTies, 1.0f);
    const auto noteColour = GateButton::litColour (GridRow::step, ThemePalette::of (*editor));
    EXPECT_EQ (tailCentre(), noteColour);

    setAndSettle (ParamIds::arpTies, 0.0f);
    EXPECT_NE (tailCentre(), noteColour);
}

// The scene buttons read 1 to 16: the first nine carry one digit, the last
// seven two, so their text is wider.
TEST_F (ArpTabFixture, SceneButtonsReadOneToSixteen)
{
    // How many columns of the button's middle band its text marks.
    const auto textWidth = [] (juce::Component& button)
    {
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        const auto top = image.getHeight() / 4, bottom = image.getHeight() * 3 / 4;
        std::map<juce::uint32, int> counts;

        for (int y = top; y < bottom; ++y)
            for (int x = 3; x < image.getWidth() - 3; ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];

        const auto fill = std::max_element (counts.begin(), counts.end(),
                                            [] (const auto& a, const auto& b) { return a.second < b.second; })->first;
        int marked = 0;

        for (int x = 3; x < image.getWidth() - 3; ++x)
        {
            bool text = false;

            for (int y = top; y < bottom; ++y)
                text = text || image.getPixelAt (x, y).getARGB() != fill;

            marked += text ? 1 : 0;
        }

        return marked;
    };

    int widestSingle = 0, narrowestDouble = 1000;

    for (int index = 0; index < sceneCount; ++index)
    {
        const auto width = textWidth (arp().getSceneButton (index));
        EXPECT_GT (width, 0) << "scene " << index + 1;

        if (index < 9)
            widestSingle = juce::jmax (widestSingle, width);
        else
            narrowestDouble = juce::jmin (narrowestDouble, width);
    }

    EXPECT_LT (widestSingle, narrowestDouble);
}
