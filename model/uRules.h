#pragma once

#include <cstdint>
#include <optional>

// Scoring, levels and speed. The level index is the level list's (0 to 9, the label shows it
// plus one); the level is the score's multiplier, which only Begin game and level-ups change.

// The drop timer's interval in milliseconds for a level: 750 at 0 down to 185 at 9, and 175 for
// every other value.
int DropInterval(std::int32_t ALevel);

// The points of a landing that removed ALines lines (0 to 4).
std::int64_t LandingPoints(std::int32_t ALines, std::int32_t ALevel);
// The lines the whole game must reach to leave this level index; a total, not a count within
// the level.
std::int32_t LevelThreshold(int ALevelIndex);
// The lines still to clear before the next level-up, never below 0.
std::int32_t RemainingLines(int ALevelIndex, std::int32_t ATotalLines);
bool LevelRises(int ALevelIndex, std::int32_t ATotalLines);
// Paid at a level-up for the level being left.
std::int64_t LevelUpBonus(std::int32_t ALevel);
// The list's index after a level-up: one up, and no further than its last entry.
int NextLevelIndex(int ALevelIndex);
// The score and the level are 32-bit; far past any real game they stop at the largest value.
std::int32_t AddPoints(std::int32_t AScore, std::int64_t APoints);
std::int32_t NextLevel(std::int32_t ALevel);

// Where a game stands between landings.
struct TProgress {
    int LevelIndex = 0;
    std::int32_t Level = 0;
    std::int32_t Score = 0;

    friend bool operator==(const TProgress&, const TProgress&) = default;
};

// The level-up that a landing brings once the game's lines reach the threshold of the level
// index: the index one up, the bonus for the level being left, then the next level. At most one
// per landing.
std::optional<TProgress> LevelUp(const TProgress& AProgress, std::int32_t ATotalLines);
