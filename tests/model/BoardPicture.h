#pragma once

#include "uBoard.h"

#include <map>
#include <string>

// The playfield's non-empty rows by number, each as ten characters: '#' fixed, '.' empty.
using TPicture = std::map<int, std::string>;

inline TPicture Picture(const TBoard& ABoard) {
    TPicture picture;
    for (int row = 0; row < TBoard::FloorRow; ++row) {
        std::string line;
        for (int column = 1; column < TBoard::RightWall; ++column)
            line += ABoard.Grid(row, column) == 0 ? '.' : '#';
        if (line != "..........")
            picture[row] = line;
    }
    return picture;
}

// Fixes a piece the way the game does: place it, then land it.
inline bool Fix(TBoard& ABoard, TTokenShape AShape, int AX, int AY) {
    ABoard.Token().Place(AShape, AX, AY);
    return ABoard.Land();
}

// Single cells at the edges of the playfield: the piece's other cells fall on a wall, the floor
// or outside the grid, which a landing leaves out.
inline void FixInLeftColumn(TBoard& ABoard, int ARow) {
    Fix(ABoard, tsSShapeInverse, -1, ARow);
}
inline void FixInRightColumn(TBoard& ABoard, int ARow) {
    Fix(ABoard, tsSShape, 10, ARow);
}
inline void FixInBottomRow(TBoard& ABoard, int AColumn) {
    Fix(ABoard, tsLong, AColumn, 23);
}
