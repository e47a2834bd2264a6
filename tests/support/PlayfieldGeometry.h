#pragma once

// Where the board's cells lie in the playfield's picture, from the model's own constants and
// the cell size the board was given.

#include "uBoard.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The picture holds columns 1 to 10 and rows 0 to 23 of the grid, row 0 above its top edge, and
// the floor strip one cell high along its bottom edge.
constexpr int PlayfieldColumns = TBoard::RightWall - 1;
constexpr int PlayfieldRows = TBoard::FloorRow;
// Rows 1 to 23 are seen whole above the floor strip.
constexpr int VisibleRows = TBoard::FloorRow - 1;

// The rectangle of the cell at a grid point, for cells of ASize.
inline QRect CellRect(QSize ASize, const TBoardPoint& ACell) {
    return {(ACell.X - 1) * ASize.width(), (ACell.Y - 1) * ASize.height(), ASize.width(),
            ASize.height()};
}

inline QSize CellSize(const TBoard& ABoard) {
    return {ABoard.CellWidth(), ABoard.CellHeight()};
}

// The middle of the cell at a grid point, rounded towards the top left.
inline QPoint CellCentre(const TBoard& ABoard, const TBoardPoint& ACell) {
    const QRect cell = CellRect(CellSize(ABoard), ACell);
    return cell.topLeft() + QPoint(cell.width() / 2, cell.height() / 2);
}
