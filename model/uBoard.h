#pragma once

#include "uCommonTypes.h"
#include "uToken.h"

#include <array>
#include <cstdint>
#include <memory>

enum TBoardState : std::uint8_t { bsPlaying = 0, bsGameOver = 2 };

// The playfield: a grid walled left and right and floored below, and the falling piece it owns.
class TBoard final : public IColision, public IDrawable {
public:
    static constexpr int RowCount = 25;
    static constexpr int ColumnCount = 12;
    static constexpr int FloorRow = RowCount - 1;
    static constexpr int RightWall = ColumnCount - 1;
    // Behind the playfield, and behind the next piece in the window.
    static constexpr TColor BackgroundColor = 0xF3E0C7;

    TBoard();
    // The piece holds a pointer to its board, so a board never moves.
    TBoard(const TBoard&) = delete;
    TBoard& operator=(const TBoard&) = delete;
    ~TBoard();

    void Reset();
    // The drawing is ten cells wide and 24 high: 23 painted rows and the floor strip.
    void SetSize(std::int32_t AWidth, std::int32_t AHeight);
    bool IsFree(const TBoardPoint& APoint) const override;
    // Fixes the piece into the grid and removes the rows it filled; true if any went.
    bool Land();
    bool CheckGameOver();
    void GameOver();
    void Draw(TCanvas& ACanvas) const override;

    // Rows 0..24, columns 0..11: 0 empty, 1 a wall, the floor or a fixed cell.
    std::int32_t Grid(int ARow, int AColumn) const;
    TToken& Token() { return *FToken; }
    // A board seen read-only shows its piece read-only too.
    const TToken& Token() const { return *FToken; }
    std::int32_t LastLines() const { return FLastLines; }
    std::int32_t Lines() const { return FLines; }
    TBoardState State() const { return FState; }
    std::int32_t CellWidth() const { return FCellWidth; }
    std::int32_t CellHeight() const { return FCellHeight; }

private:
    using TRowEntries = std::array<std::int32_t, 4>;

    std::int32_t& Cell(int ARow, int AColumn);
    std::int32_t Cell(int ARow, int AColumn) const;
    bool ClearFullLines();
    bool IsRowFull(std::int32_t ARow) const;
    void RemoveRow(std::int32_t ARow);
    static void SortRows(TRowEntries& ARows);

    std::array<std::array<std::int32_t, ColumnCount>, RowCount> FGrid{};
    std::int32_t FCellWidth = 0;
    std::int32_t FCellHeight = 0;
    std::int32_t FWidth = 0;
    std::int32_t FHeight = 0;
    std::unique_ptr<TToken> FToken;
    std::int32_t FLastLines = 0;
    std::int32_t FLines = 0;
    TBoardState FState = bsPlaying;
};
