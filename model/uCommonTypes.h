#pragma once

#include <cstdint>

class TCanvas;

// One cell's place on the board: X the column (0..11), Y the row (0..24), row 0 at the top.
class TBoardPoint {
public:
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(const TBoardPoint&, const TBoardPoint&) = default;
};

// What a piece asks its board before every move and turn.
class IColision {
public:
    // False for a wall, the floor, a fixed cell and any point outside the grid.
    virtual bool IsFree(const TBoardPoint& APoint) const = 0;

protected:
    ~IColision() = default;
};

// Anything that paints itself onto a canvas with its own cell size.
class IDrawable {
public:
    virtual void Draw(TCanvas& ACanvas) const = 0;

protected:
    ~IDrawable() = default;
};

// The ordinals follow the entries of the window's piece list.
enum TTokenShape : std::uint8_t {
    tsTriangle,
    tsSShape,
    tsLong,
    tsLShape,
    tsSquare,
    tsLShapeInverse,
    tsSShapeInverse
};

constexpr int TokenShapeCount = 7;

// As drawn, with rows growing downward, rtClockWise turns counter-clockwise and rtCounterClock
// clockwise: the names are the game's own.
enum TRotation : std::uint8_t { rtClockWise, rtCounterClock };
