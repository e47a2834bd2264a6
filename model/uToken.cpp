#include "uToken.h"

#include <algorithm>

namespace {

using TOffsets = std::array<TBoardPoint, 4>;

// A cell may hold any coordinates, since Place tests nothing, so sums and products of them are
// taken in 64 bits and wrap around into 32 instead of overflowing.
constexpr std::int32_t Wrapped(std::int64_t AValue) {
    return static_cast<std::int32_t>(AValue);
}

// Each shape's cells as offsets from the anchor, in cell order; cell 0 is the pivot.
constexpr std::array<TOffsets, TokenShapeCount> ShapeOffsets{{
    {{{1, 1}, {0, 1}, {1, 0}, {2, 1}}}, // tsTriangle
    {{{1, 0}, {0, 0}, {1, 1}, {2, 1}}}, // tsSShape
    {{{0, 3}, {0, 2}, {0, 1}, {0, 0}}}, // tsLong
    {{{0, 2}, {0, 1}, {0, 0}, {1, 2}}}, // tsLShape
    {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, // tsSquare
    {{{1, 2}, {1, 1}, {1, 0}, {0, 2}}}, // tsLShapeInverse
    {{{1, 0}, {2, 0}, {1, 1}, {0, 1}}}, // tsSShapeInverse
}};

} // namespace

TToken::TToken(const IColision* ABoard)
    : FBoard(ABoard) {}

void TToken::Place(TTokenShape AShape, std::int32_t AX, std::int32_t AY) {
    const std::size_t shape = AShape;
    if (shape >= ShapeOffsets.size())
        return;
    const TOffsets& offsets = ShapeOffsets[shape];
    for (std::size_t i = 0; i < FCells.size(); ++i)
        FCells[i] = {Wrapped(std::int64_t{AX} + offsets[i].X),
                     Wrapped(std::int64_t{AY} + offsets[i].Y)};
}

bool TToken::MoveDown() {
    return MoveBy(0, 1);
}

bool TToken::MoveLeft() {
    return MoveBy(-1, 0);
}

bool TToken::MoveRight() {
    return MoveBy(1, 0);
}

bool TToken::MoveBy(std::int32_t ADeltaX, std::int32_t ADeltaY) {
    if (FBoard == nullptr)
        return false;
    for (std::size_t i = 0; i < FCells.size(); ++i)
        FTestCells[i] = {Wrapped(std::int64_t{FCells[i].X} + ADeltaX),
                         Wrapped(std::int64_t{FCells[i].Y} + ADeltaY)};
    if (!AllFree(FTestCells))
        return false;
    FCells = FTestCells;
    return true;
}

void TToken::Rotate(TRotation ARotation) {
    const std::int64_t sign = ARotation == rtClockWise ? 1 : -1;
    const TBoardPoint pivot = FCells[0];
    FTestCells = FCells;
    for (std::size_t i = 1; i < FCells.size(); ++i) {
        const std::int64_t dx = std::int64_t{FCells[i].X} - pivot.X;
        const std::int64_t dy = std::int64_t{FCells[i].Y} - pivot.Y;
        FTestCells[i] = {Wrapped(pivot.X + sign * dy), Wrapped(pivot.Y - sign * dx)};
    }
    if (FBoard != nullptr && !AllFree(FTestCells))
        return;
    FCells = FTestCells;
}

bool TToken::AllFree(const TCells& ACells) const {
    return std::all_of(ACells.begin(), ACells.end(),
                       [this](const TBoardPoint& cell) { return FBoard->IsFree(cell); });
}

void TToken::Draw(TCanvas& ACanvas) const {
    ACanvas.Brush.Color = CellColor;
    for (const TBoardPoint& cell : FCells) {
        const std::int64_t x = cell.X;
        const std::int64_t y = cell.Y;
        ACanvas.Rectangle(Wrapped((x - 1) * FCellWidth), Wrapped((y - 1) * FCellHeight),
                          Wrapped(x * FCellWidth), Wrapped(y * FCellHeight));
    }
}

void TToken::SetCellSize(std::int32_t AWidth, std::int32_t AHeight) {
    FCellWidth = AWidth;
    FCellHeight = AHeight;
}
