#pragma once

#include "uCanvas.h"
#include "uCommonTypes.h"

#include <array>
#include <cstdint>

// A piece of four cells that moves and turns only onto cells its board calls free.
class TToken final : public IDrawable {
public:
    using TCells = std::array<TBoardPoint, 4>;

    // The fill of every cell, falling or fixed.
    static constexpr TColor CellColor = 0xE6DB59;

    // ABoard answers IsFree and must outlive the piece; without one the piece never moves and
    // always turns (the preview).
    explicit TToken(const IColision* ABoard = nullptr);

    // Sets the cells to AShape at the anchor, testing nothing; an unknown shape changes nothing.
    void Place(TTokenShape AShape, std::int32_t AX, std::int32_t AY);
    bool MoveDown();
    bool MoveLeft();
    bool MoveRight();
    // A quarter turn about cell 0, taken only when all four new cells are free.
    void Rotate(TRotation ARotation);
    void Draw(TCanvas& ACanvas) const override;

    // Cell 0 is the pivot of every turn.
    const TCells& Cells() const { return FCells; }
    std::int32_t CellWidth() const { return FCellWidth; }
    std::int32_t CellHeight() const { return FCellHeight; }
    void SetCellSize(std::int32_t AWidth, std::int32_t AHeight);

private:
    bool MoveBy(std::int32_t ADeltaX, std::int32_t ADeltaY);
    bool AllFree(const TCells& ACells) const;

    TCells FCells{};
    TCells FTestCells{};
    std::int32_t FCellWidth = 0;
    std::int32_t FCellHeight = 0;
    const IColision* FBoard;
};
