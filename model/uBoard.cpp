#include "uBoard.h"

#include <algorithm>

namespace {

constexpr TColor GridLineColor = 0xD0151F;
constexpr TColor FloorColor = 0xDDDDDD;

constexpr int PlayfieldColumns = 10;
constexpr int DrawnRows = 24;
// Removing a row shifts the rows above it down only as far up as this one: rows 0 to 3 stay,
// and row 3 is copied into this row at each removal.
constexpr int TopShiftedRow = 4;
// No grid lines are drawn in the band of rows 1 to 4.
constexpr int FirstGridLineRow = 4;
constexpr int HorizontalGridLines = 21;
// More occupied rows than this, the floor included, end the game.
constexpr int MaxOccupiedRows = 20;

bool InGrid(const TBoardPoint& APoint) {
    return APoint.X >= 0 && APoint.X < TBoard::ColumnCount && APoint.Y >= 0 &&
           APoint.Y < TBoard::RowCount;
}

bool InPlayfield(const TBoardPoint& APoint) {
    return APoint.X > 0 && APoint.X < TBoard::RightWall && APoint.Y >= 0 &&
           APoint.Y < TBoard::FloorRow;
}

} // namespace

TBoard::TBoard()
    : FToken(std::make_unique<TToken>(this)) {
    Reset();
}

TBoard::~TBoard() = default;

std::int32_t& TBoard::Cell(int ARow, int AColumn) {
    return FGrid[static_cast<std::size_t>(ARow)][static_cast<std::size_t>(AColumn)];
}

std::int32_t TBoard::Cell(int ARow, int AColumn) const {
    return FGrid[static_cast<std::size_t>(ARow)][static_cast<std::size_t>(AColumn)];
}

std::int32_t TBoard::Grid(int ARow, int AColumn) const {
    // Outside the grid reads as occupied, as IsFree sees it.
    return InGrid({AColumn, ARow}) ? Cell(ARow, AColumn) : 1;
}

void TBoard::Reset() {
    for (int row = 0; row < FloorRow; ++row)
        for (int column = 1; column < RightWall; ++column)
            Cell(row, column) = 0;
    for (int column = 0; column < ColumnCount; ++column)
        Cell(FloorRow, column) = 1;
    for (int row = 0; row < RowCount; ++row) {
        Cell(row, 0) = 1;
        Cell(row, RightWall) = 1;
    }
    FLastLines = 0;
    FLines = 0;
    FState = bsPlaying;
}

void TBoard::SetSize(std::int32_t AWidth, std::int32_t AHeight) {
    FWidth = AWidth;
    FHeight = AHeight;
    FCellWidth = AWidth / PlayfieldColumns;
    FCellHeight = AHeight / DrawnRows;
    FToken->SetCellSize(FCellWidth, FCellHeight);
}

bool TBoard::IsFree(const TBoardPoint& APoint) const {
    return InGrid(APoint) && Cell(APoint.Y, APoint.X) == 0;
}

bool TBoard::Land() {
    // A cell off the playfield can only come from a misplaced piece; fixing it would break a
    // wall, the floor or memory, so it is left out.
    for (const TBoardPoint& cell : FToken->Cells())
        if (InPlayfield(cell))
            Cell(cell.Y, cell.X) = 1;
    FLastLines = 0;
    return ClearFullLines();
}

bool TBoard::ClearFullLines() {
    TRowEntries rows;
    rows.fill(-1);
    const TToken::TCells& cells = FToken->Cells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (InPlayfield(cells[i]) && IsRowFull(cells[i].Y))
            rows[i] = cells[i].Y;
    SortRows(rows);

    // Top down: removing a row moves only the rows above it, so the lower entries stay valid.
    bool removed = false;
    std::int32_t lastRow = -1;
    for (const std::int32_t row : rows) {
        if (row == -1 || row == lastRow)
            continue;
        RemoveRow(row);
        ++FLastLines;
        removed = true;
        lastRow = row;
    }
    FLines += FLastLines;
    return removed;
}

bool TBoard::IsRowFull(std::int32_t ARow) const {
    for (int column = 1; column < RightWall; ++column)
        if (Cell(ARow, column) == 0)
            return false;
    return true;
}

void TBoard::RemoveRow(std::int32_t ARow) {
    for (int row = ARow; row >= TopShiftedRow; --row)
        for (int column = 1; column < RightWall; ++column)
            Cell(row, column) = Cell(row - 1, column);
}

void TBoard::SortRows(TRowEntries& ARows) {
    std::sort(ARows.begin(), ARows.end());
}

bool TBoard::CheckGameOver() {
    int occupiedRows = 0;
    for (int row = 0; row < RowCount; ++row)
        for (int column = 1; column < RightWall; ++column)
            if (Cell(row, column) != 0) {
                ++occupiedRows;
                break;
            }
    if (occupiedRows <= MaxOccupiedRows)
        return false;
    GameOver();
    return true;
}

void TBoard::GameOver() {
    FState = bsGameOver;
}

void TBoard::Draw(TCanvas& ACanvas) const {
    // The background keeps whatever pen the canvas holds: the grid pen from the last Draw.
    ACanvas.Brush.Color = BackgroundColor;
    ACanvas.Rectangle(0, 0, FWidth, FHeight);

    ACanvas.Pen.Color = GridLineColor;
    ACanvas.Pen.Style = psDot;
    for (int line = 0; line < HorizontalGridLines; ++line) {
        const int y = (FirstGridLineRow + line) * FCellHeight;
        ACanvas.MoveTo(0, y);
        ACanvas.LineTo(FWidth, y);
    }
    for (int column = 1; column < PlayfieldColumns; ++column) {
        const int x = column * FCellWidth;
        ACanvas.MoveTo(x, FirstGridLineRow * FCellHeight);
        ACanvas.LineTo(x, FHeight);
    }

    ACanvas.Brush.Color = TToken::CellColor;
    for (int row = 1; row < FloorRow; ++row)
        for (int column = 1; column < RightWall; ++column)
            if (Cell(row, column) != 0)
                ACanvas.Rectangle((column - 1) * FCellWidth, (row - 1) * FCellHeight,
                                  column * FCellWidth, row * FCellHeight);
    FToken->Draw(ACanvas);

    ACanvas.Brush.Color = FloorColor;
    ACanvas.Rectangle(0, FHeight - FCellHeight, FWidth, FHeight);
}
