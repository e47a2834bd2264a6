#include "uRules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace {

constexpr int LastLevelIndex = 9;
constexpr std::array<int, LastLevelIndex + 1> DropIntervals{750, 500, 450, 400, 350,
                                                            300, 250, 225, 200, 185};
constexpr int FastestDropInterval = 175;
constexpr std::int32_t LinesPerLevel = 100;

} // namespace

int DropInterval(std::int32_t ALevel) {
    const bool listed = ALevel >= 0 && ALevel <= LastLevelIndex;
    return listed ? DropIntervals[static_cast<std::size_t>(ALevel)] : FastestDropInterval;
}

std::int64_t LandingPoints(std::int32_t ALines, std::int32_t ALevel) {
    return std::int64_t{ALines} * ALevel * (ALines + 9);
}

std::int32_t LevelThreshold(int ALevelIndex) {
    return (ALevelIndex + 1) * LinesPerLevel;
}

std::int32_t RemainingLines(int ALevelIndex, std::int32_t ATotalLines) {
    return std::max(0, LevelThreshold(ALevelIndex) - ATotalLines);
}

bool LevelRises(int ALevelIndex, std::int32_t ATotalLines) {
    return ATotalLines >= LevelThreshold(ALevelIndex);
}

std::int64_t LevelUpBonus(std::int32_t ALevel) {
    return std::int64_t{ALevel} * 100;
}

int NextLevelIndex(int ALevelIndex) {
    return std::min(ALevelIndex + 1, LastLevelIndex);
}

std::int32_t AddPoints(std::int32_t AScore, std::int64_t APoints) {
    using TLimits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(AScore + APoints, TLimits::min(), TLimits::max()));
}

std::int32_t NextLevel(std::int32_t ALevel) {
    return ALevel < std::numeric_limits<std::int32_t>::max() ? ALevel + 1 : ALevel;
}

std::optional<TProgress> LevelUp(const TProgress& AProgress, std::int32_t ATotalLines) {
    if (!LevelRises(AProgress.LevelIndex, ATotalLines))
        return std::nullopt;
    return TProgress{NextLevelIndex(AProgress.LevelIndex), NextLevel(AProgress.Level),
                     AddPoints(AProgress.Score, LevelUpBonus(AProgress.Level))};
}
