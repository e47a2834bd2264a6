// The game's scoring and level rules: plain functions, with no window and no Qt.

#include "uRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

} // namespace

void PrintTo(const TProgress& AProgress, std::ostream* AOut) {
    *AOut << "{index " << AProgress.LevelIndex << ", level " << AProgress.Level << ", score "
          << AProgress.Score << "}";
}

TEST(LandingPointsTest, FollowThePointsTable) {
    // A row for each count of lines removed at once, 0 to 4; a column for each level.
    const std::int32_t levels[] = {1, 2, 3, 7};
    const std::int64_t points[][4] = {
        {0, 0, 0, 0},       // no line
        {10, 20, 30, 70},   // one
        {22, 44, 66, 154},  // two
        {36, 72, 108, 252}, // three
        {52, 104, 156, 364} // four
    };
    for (std::int32_t lines = 0; lines <= 4; ++lines)
        for (std::size_t column = 0; column < std::size(levels); ++column)
            EXPECT_EQ(LandingPoints(lines, levels[column]), points[lines][column])
                << lines << " lines at level " << levels[column];
}

TEST(LandingPointsTest, ScoreNothingBeforeBeginGameAndNeverOverflow) {
    // A game resumed before any Begin game plays at level 0.
    EXPECT_EQ(LandingPoints(4, 0), 0);
    EXPECT_EQ(LandingPoints(4, Max), std::int64_t{Max} * 52);
}

TEST(LandingPointsTest, AddUpAsTheScoreLabelShowsThem) {
    // Right after Begin game: one line, then four at once.
    std::int32_t score = 0;
    score = AddPoints(score, LandingPoints(1, 1));
    EXPECT_EQ(score, 10);
    score = AddPoints(score, LandingPoints(4, 1));
    EXPECT_EQ(score, 62);
}

TEST(AddPointsTest, StopsAtTheLargestScore) {
    struct Case {
        std::int32_t Score;
        std::int64_t Points;
        std::int32_t Total;
    };
    const Case cases[] = {
        {0, 0, 0},
        {10, 52, 62},
        {Max - 52, 52, Max},
        {Max - 51, 52, Max},
        {Max, 1, Max},
        {Max, LandingPoints(4, Max), Max},
        {Max - 1, LevelUpBonus(Max), Max},
        {Min, -1, Min},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddPoints(c.Score, c.Points), c.Total) << c.Score << " + " << c.Points;
}

TEST(LevelThresholdTest, IsATotalOfAHundredLinesPerLevelNumber) {
    const std::pair<int, std::int32_t> cases[] = {
        {0, 100}, {1, 200}, {2, 300}, {3, 400}, {4, 500},
        {5, 600}, {6, 700}, {7, 800}, {8, 900}, {9, 1000},
    };
    for (const auto& [index, threshold] : cases)
        EXPECT_EQ(LevelThreshold(index), threshold) << "level index " << index;
}

TEST(RemainingLinesTest, CountDownToTheThresholdAndStopAtZero) {
    struct Case {
        int LevelIndex;
        std::int32_t Lines;
        std::int32_t Remaining;
    };
    const Case cases[] = {
        {0, 0, 100}, {0, 1, 99},  {0, 5, 95},    {0, 99, 1},   {0, 100, 0}, {0, 104, 0},
        {0, 350, 0}, {0, Max, 0}, {1, 100, 100}, {1, 104, 96}, {9, 4, 996}, {9, 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemainingLines(c.LevelIndex, c.Lines), c.Remaining)
            << "level index " << c.LevelIndex << ", " << c.Lines << " lines";
}

TEST(LevelRisesTest, OnceTheLinesReachTheThreshold) {
    struct Case {
        int LevelIndex;
        std::int32_t Lines;
        bool Rises;
    };
    const Case cases[] = {
        {0, 0, false},
        {0, 99, false},
        {0, 100, true},
        {0, 104, true},
        {1, 104, false},
        {1, 199, false},
        {1, 200, true},
        {8, 900, true},
        {9, 999, false},
        {9, 1000, true},
        {9, Max, true},
        // A level picked below the lines cleared: the lower threshold is long passed.
        {0, 350, true},
        {2, 350, true},
        {3, 350, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelRises(c.LevelIndex, c.Lines), c.Rises)
            << "level index " << c.LevelIndex << ", " << c.Lines << " lines";
}

TEST(LevelUpTest, StepsTheIndexToItsLastEntryAndTheLevelWithoutBound) {
    const std::pair<int, int> indices[] = {{0, 1}, {1, 2}, {8, 9}, {9, 9}};
    for (const auto& [index, next] : indices)
        EXPECT_EQ(NextLevelIndex(index), next) << "level index " << index;

    const std::pair<std::int32_t, std::int32_t> levels[] = {
        {0, 1}, {1, 2}, {9, 10}, {10, 11}, {1000, 1001}, {Max - 1, Max}, {Max, Max}};
    for (const auto& [level, next] : levels)
        EXPECT_EQ(NextLevel(level), next) << "level " << level;

    const std::pair<std::int32_t, std::int64_t> bonuses[] = {
        {0, 0},
        {1, 100},
        {2, 200},
        {9, 900},
        {10, 1000},
        {12, 1200},
        {Max, std::int64_t{Max} * 100},
    };
    for (const auto& [level, bonus] : bonuses)
        EXPECT_EQ(LevelUpBonus(level), bonus) << "level " << level;
}

// One landing's level-up, each row on its own: where the game stood, the lines it had cleared,
// and where it stands after (none: no level-up).
TEST(LevelUpTest, RaisesTheIndexPaysTheBonusOfTheLevelLeftThenRaisesTheLevel) {
    struct Case {
        const char* Name;
        TProgress Before;
        std::int32_t Lines;
        std::optional<TProgress> After;
    };
    const Case cases[] = {
        {"nothing below the threshold", {0, 1, 500}, 99, std::nullopt},
        {"the first threshold", {0, 1, 500}, 100, TProgress{1, 2, 600}},
        {"past the threshold by a four-line landing", {0, 1, 500}, 103, TProgress{1, 2, 600}},
        {"a total, not the lines of the level", {1, 2, 600}, 104, std::nullopt},
        {"the last entry's threshold", {8, 9, 0}, 900, TProgress{9, 10, 900}},
        {"the index stays at its last entry", {9, 10, 0}, 1000, TProgress{9, 11, 1000}},
        {"a resumed game before Begin game", {0, 0, 0}, 100, TProgress{1, 1, 0}},
        {"the level and score stop at the largest",
         {9, Max - 1, Max - 100},
         Max,
         TProgress{9, Max, Max}},
        {"and stay there", {9, Max, Max}, Max, TProgress{9, Max, Max}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelUp(c.Before, c.Lines), c.After) << c.Name;
}

// A game's level-ups in order: each row is where the game stands after the landing that brought
// the lines to Lines, and the drop interval that SetLevel then sets for the level.
struct TStep {
    std::int32_t Lines;
    TProgress After;
    int Interval;
};

void ExpectLevelUps(const TProgress& ABegun, const std::vector<TStep>& ASteps) {
    TProgress before = ABegun;
    for (const TStep& step : ASteps) {
        SCOPED_TRACE(testing::Message() << "at " << step.Lines << " lines");
        const std::optional<TProgress> after = LevelUp(before, step.Lines);
        ASSERT_EQ(after, step.After);
        EXPECT_EQ(DropInterval(after->Level), step.Interval);
        before = step.After;
    }
}

TEST(LevelProgressionTest, FromBeginGameWithoutAPick) {
    EXPECT_EQ(DropInterval(0), 750) << "Begin game sets the speed of index 0";
    ExpectLevelUps({0, 1, 0}, {
                                  {100, {1, 2, 100}, 450},
                                  {200, {2, 3, 300}, 400},
                                  {300, {3, 4, 600}, 350},
                                  {400, {4, 5, 1000}, 300},
                                  {500, {5, 6, 1500}, 250},
                                  {600, {6, 7, 2100}, 225},
                                  {700, {7, 8, 2800}, 200},
                                  {800, {8, 9, 3600}, 185},
                                  {900, {9, 10, 4500}, 175},
                                  {1000, {9, 11, 5500}, 175},
                                  {1001, {9, 12, 6600}, 175},
                                  {1004, {9, 13, 7800}, 175},
                              });
}

TEST(LevelProgressionTest, FromTheLastEntryPickedAtTheStart) {
    // "10" picked: nothing rises before 1000 lines, then every landing is a level-up.
    EXPECT_EQ(DropInterval(9), 185);
    EXPECT_EQ(RemainingLines(9, 0), 1000);
    EXPECT_EQ(LevelUp({9, 1, 0}, 999), std::nullopt);
    ExpectLevelUps({9, 1, 0}, {
                                  {1000, {9, 2, 100}, 450},
                                  {1001, {9, 3, 300}, 400},
                                  {1002, {9, 4, 600}, 350},
                                  {1003, {9, 5, 1000}, 300},
                                  {1004, {9, 6, 1500}, 250},
                                  {1005, {9, 7, 2100}, 225},
                                  {1006, {9, 8, 2800}, 200},
                                  {1007, {9, 9, 3600}, 185},
                                  {1008, {9, 10, 4500}, 175},
                                  {1009, {9, 11, 5500}, 175},
                              });
}

TEST(LevelProgressionTest,
     LevelPickedBelowTheLinesClearedRisesAtEachLandingTillTheThresholdPasses) {
    // "1" picked at 350 lines, at level 4: three landings, three level-ups, then none.
    ExpectLevelUps({0, 4, 0}, {
                                  {350, {1, 5, 400}, 300},
                                  {350, {2, 6, 900}, 250},
                                  {350, {3, 7, 1500}, 225},
                              });
    EXPECT_EQ(LevelUp({3, 7, 1500}, 350), std::nullopt);
    EXPECT_EQ(RemainingLines(3, 350), 50);
}

TEST(DropIntervalTest, PickedLevelRunsAtTheIntervalOfItsIndex) {
    // The list's entries "1" to "10"; by play level 2 runs at 450, picked "2" at 500.
    const int picked[] = {750, 500, 450, 400, 350, 300, 250, 225, 200, 185};
    for (int number = 1; number <= 10; ++number)
        EXPECT_EQ(DropInterval(number - 1), picked[number - 1]) << "\"" << number << "\" picked";
}

TEST(DropIntervalTest, IsTheFastestOutsideTheList) {
    for (const std::int32_t level : {10, 11, 1000, Max, -1, Min})
        EXPECT_EQ(DropInterval(level), 175) << "level " << level;
}
