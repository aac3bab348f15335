#include "GeneratorTestSupport.h"

#include "generators/ArrangementGenerator.h"
#include "generators/PatternGenerator.h"

#include <set>

using namespace PatternGenerator;

// Root accents turn played columns (0, then 8, then 4 and 12) into root
// notes; column 0 sounds in nearly every base rhythm, so it carries a root
// in about half the grids at Spice 0.2. Accents that filled rests instead
// would almost never reach it.
TEST (PatternGenerator, RootAccentsLandOnPlayedColumns)
{
    constexpr int trials = 4000;
    SceneReroll gridOnly;
    gridOnly.grid = true;

    int rootOnFirstColumn = 0;
    int restOnFirstColumn = 0;

    for (int run = 0; run < trials; ++run)
    {
        auto random = seededRandom (run);
        Scene scene;
        generateScene (scene, random, 0.2f, gridOnly);

        rootOnFirstColumn += scene.cells[GridRow::root][0] != 0 ? 1 : 0;

        bool anyCell = false;

        for (const auto& row : scene.cells)
            anyCell = anyCell || row[0] != 0;

        restOnFirstColumn += anyCell ? 0 : 1;
    }

    EXPECT_GT ((double) rootOnFirstColumn / trials, 0.35);
    EXPECT_LT ((double) restOnFirstColumn / trials, 0.1);
}

// From 5 to 11 bars a coin chooses between a marker on every bar and one on
// every other bar with the odd bars at chance 0.3; the song shows which by
// whether any odd bar went without.
TEST_F (GeneratorTest, MidLengthSongsTossForTheirStride)
{
    constexpr int trials = 300;

    for (int bars = 5; bars <= 11; ++bars)
    {
        song.setPlainValue (ParamIds::arpLength, (float) (bars - 1));
        int everyBar = 0;

        for (int run = 0; run < trials; ++run)
        {
            auto random = seededRandom (run * 31 + bars);
            ArrangementGenerator::randomizeArrangement (song, ArrangementGenerator::Mode::everything, random);

            std::set<int> markedBars;

            for (const auto& marker : song.markers())
                if (marker.used)
                    markedBars.insert (marker.stepPos / 16);

            everyBar += (int) markedBars.size() == bars ? 1 : 0;
        }

        // Half the songs toss stride 1; of the others, some mark every odd bar by chance.
        auto allOddByChance = 1.0;

        for (int bar = 1; bar < bars; bar += 2)
            allOddByChance *= 0.3;

        EXPECT_NEAR ((double) everyBar / trials, 0.5 + 0.5 * allOddByChance, 0.1) << bars << " bars";
    }
}
