// The game's scoring and level rules as plain functions, without a window.

#include "uGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

} // namespace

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

// The window's level-up, applied rule by rule: the level list's index, the level and the score.
struct TLevels {
    int Index;
    std::int32_t Level;
    std::int32_t Score;

    // Whether the lines cleared so far bring a level-up, and if so, the level-up.
    bool Land(std::int32_t ALines) {
        if (!LevelRises(Index, ALines))
            return false;
        Index = NextLevelIndex(Index);
        Score = AddPoints(Score, LevelUpBonus(Level));
        Level = NextLevel(Level);
        return true;
    }
};

// One row of a level progression: the lines cleared when a landing comes, and the level-up that
// follows.
struct TProgression {
    std::int32_t Lines;
    int LevelNumber;
    std::int64_t Bonus;
    std::int32_t Level;
    int Interval;
};

void ExpectProgression(TLevels ALevels, const std::vector<TProgression>& ARows) {
    for (const TProgression& row : ARows) {
        SCOPED_TRACE(testing::Message() << "at " << row.Lines << " lines");
        const std::int32_t before = ALevels.Score;
        ASSERT_TRUE(ALevels.Land(row.Lines));
        EXPECT_EQ(ALevels.Index + 1, row.LevelNumber);
        EXPECT_EQ(ALevels.Score - before, row.Bonus);
        EXPECT_EQ(ALevels.Level, row.Level);
        EXPECT_EQ(DropInterval(ALevels.Level), row.Interval);
    }
}

TEST(LevelProgressionTest, FromBeginGameWithoutAPick) {
    const TLevels begun{0, 1, 0};
    EXPECT_EQ(DropInterval(begun.Index), 750) << "Begin game sets the speed of index 0";
    ExpectProgression(begun, {
                                 {100, 2, 100, 2, 450},
                                 {200, 3, 200, 3, 400},
                                 {300, 4, 300, 4, 350},
                                 {400, 5, 400, 5, 300},
                                 {500, 6, 500, 6, 250},
                                 {600, 7, 600, 7, 225},
                                 {700, 8, 700, 8, 200},
                                 {800, 9, 800, 9, 185},
                                 {900, 10, 900, 10, 175},
                                 {1000, 10, 1000, 11, 175},
                                 {1001, 10, 1100, 12, 175},
                                 {1004, 10, 1200, 13, 175},
                             });
}

TEST(LevelProgressionTest, FromTheLastEntryPickedAtTheStart) {
    // "10" picked: nothing rises before 1000 lines, then every landing is a level-up.
    const TLevels picked{9, 1, 0};
    EXPECT_EQ(DropInterval(picked.Index), 185);
    EXPECT_EQ(RemainingLines(picked.Index, 0), 1000);
    ExpectProgression(picked, {
                                  {1000, 10, 100, 2, 450},
                                  {1001, 10, 200, 3, 400},
                                  {1002, 10, 300, 4, 350},
                                  {1003, 10, 400, 5, 300},
                                  {1004, 10, 500, 6, 250},
                                  {1005, 10, 600, 7, 225},
                                  {1006, 10, 700, 8, 200},
                                  {1007, 10, 800, 9, 185},
                                  {1008, 10, 900, 10, 175},
                                  {1009, 10, 1000, 11, 175},
                              });
}

TEST(LevelProgressionTest,
     LevelPickedBelowTheLinesClearedRisesAtEachLandingTillTheThresholdPasses) {
    // "1" picked at 350 lines, at level 4.
    TLevels levels{0, 4, 0};
    const std::int32_t lines = 350;
    std::vector<int> numbers;
    while (levels.Land(lines))
        numbers.push_back(levels.Index + 1);
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(levels.Level, 7);
    EXPECT_EQ(levels.Score, 400 + 500 + 600);
    EXPECT_EQ(RemainingLines(levels.Index, lines), 50);
}

TEST(LevelProgressionTest, StopsAtTheLargestLevelAndScore) {
    TLevels levels{9, Max - 1, Max - 100};
    EXPECT_TRUE(levels.Land(Max));
    EXPECT_EQ(levels.Level, Max);
    EXPECT_EQ(levels.Score, Max);
    EXPECT_TRUE(levels.Land(Max));
    EXPECT_EQ(levels.Level, Max);
    EXPECT_EQ(levels.Score, Max);
    EXPECT_EQ(levels.Index, 9);
    EXPECT_EQ(DropInterval(levels.Level), 175);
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
