#include "BoardPicture.h"
#include "RecordingCanvas.h"
#include "uBoard.h"
#include "uToken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

using TCells = TToken::TCells;
using TMove = bool (TToken::*)();

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

constexpr std::array<TTokenShape, TokenShapeCount> AllShapes{
    tsTriangle, tsSShape, tsLong, tsLShape, tsSquare, tsLShapeInverse, tsSShapeInverse};

struct TMoveKind {
    const char* Name;
    TMove Move;
    std::int32_t DX, DY;
};

enum TMoveIndex { mvDown, mvLeft, mvRight };

constexpr std::array<TMoveKind, 3> AllMoves{{
    {"down", &TToken::MoveDown, 0, 1},
    {"left", &TToken::MoveLeft, -1, 0},
    {"right", &TToken::MoveRight, 1, 0},
}};

bool Apply(TToken& AToken, const TMoveKind& AMove) {
    return (AToken.*AMove.Move)();
}

TCells Shifted(const TCells& ACells, std::int32_t ADX, std::int32_t ADY) {
    TCells cells = ACells;
    for (TBoardPoint& cell : cells)
        cell = {cell.X + ADX, cell.Y + ADY};
    return cells;
}

// A board that calls every cell free except the listed ones, to aim a refusal at a single cell.
class TBlockedCells final : public IColision {
public:
    std::vector<TBoardPoint> Blocked;

    bool IsFree(const TBoardPoint& APoint) const override {
        return std::find(Blocked.begin(), Blocked.end(), APoint) == Blocked.end();
    }
};

} // namespace

TEST(TokenPlaceTest, ShapeTableInCellOrder) {
    struct TCase {
        TTokenShape Shape;
        std::int32_t X, Y;
        TCells Expected;
    };
    // The anchor (3, 7) keeps a swapped column and row from passing.
    const TCase cases[] = {
        {tsTriangle, 5, 0, {{{6, 1}, {5, 1}, {6, 0}, {7, 1}}}},
        {tsLong, 5, 0, {{{5, 3}, {5, 2}, {5, 1}, {5, 0}}}},
        {tsTriangle, 3, 7, {{{4, 8}, {3, 8}, {4, 7}, {5, 8}}}},
        {tsSShape, 3, 7, {{{4, 7}, {3, 7}, {4, 8}, {5, 8}}}},
        {tsLong, 3, 7, {{{3, 10}, {3, 9}, {3, 8}, {3, 7}}}},
        {tsLShape, 3, 7, {{{3, 9}, {3, 8}, {3, 7}, {4, 9}}}},
        {tsSquare, 3, 7, {{{4, 7}, {3, 7}, {3, 8}, {4, 8}}}},
        {tsLShapeInverse, 3, 7, {{{4, 9}, {4, 8}, {4, 7}, {3, 9}}}},
        {tsSShapeInverse, 3, 7, {{{4, 7}, {5, 7}, {4, 8}, {3, 8}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shape " << int{c.Shape} << " at " << c.X << ", " << c.Y);
        TToken token;
        token.Place(c.Shape, c.X, c.Y);
        EXPECT_EQ(token.Cells(), c.Expected);
    }
}

TEST(TokenPlaceTest, UnknownShapeChangesNothing) {
    TToken token;
    token.Place(tsLShape, 3, 7);
    const TCells before = token.Cells();
    for (const int shape : {7, 8, 255}) {
        SCOPED_TRACE(shape);
        token.Place(static_cast<TTokenShape>(shape), 1, 1);
        EXPECT_EQ(token.Cells(), before);
    }
}

// The piece remembers no shape or turn, and Place asks the board nothing.
TEST(TokenPlaceTest, StartsAfreshAnywhere) {
    TBoard board;
    TToken& token = board.Token();
    token.Place(tsLong, 4, 10);
    token.Rotate(rtClockWise);
    token.Place(tsLong, 4, 10);
    EXPECT_EQ(token.Cells(), (TCells{{{4, 13}, {4, 12}, {4, 11}, {4, 10}}}));

    token.Place(tsLong, 0, 22);
    EXPECT_EQ(token.Cells(), (TCells{{{0, 25}, {0, 24}, {0, 23}, {0, 22}}}));
}

// Coordinates may hold any value: far out they wrap around instead of overflowing, and a piece
// on a board still cannot move or turn there.
TEST(TokenPlaceTest, ExtremeAnchorsWrapAround) {
    TToken preview;
    preview.Place(tsTriangle, MaxInt, MaxInt);
    const TCells placed{
        {{MinInt, MinInt}, {MaxInt, MinInt}, {MinInt, MaxInt}, {MinInt + 1, MinInt}}};
    EXPECT_EQ(preview.Cells(), placed);
    preview.Rotate(rtClockWise);
    EXPECT_EQ(
        preview.Cells(),
        (TCells{{{MinInt, MinInt}, {MinInt, MinInt + 1}, {MaxInt, MinInt}, {MinInt, MaxInt}}}));
    preview.Rotate(rtCounterClock);
    EXPECT_EQ(preview.Cells(), placed);

    TBoard board;
    board.SetSize(310, 408);
    TToken& token = board.Token();
    for (const std::int32_t x : {MinInt, MaxInt})
        for (const std::int32_t y : {MinInt, MaxInt})
            for (const TTokenShape shape : AllShapes) {
                token.Place(shape, x, y);
                const TCells before = token.Cells();
                for (const TMoveKind& move : AllMoves)
                    EXPECT_FALSE(Apply(token, move));
                token.Rotate(rtClockWise);
                token.Rotate(rtCounterClock);
                EXPECT_EQ(token.Cells(), before);
                TRecordingCanvas canvas;
                token.Draw(canvas);
                EXPECT_EQ(canvas.Operations.size(), 4u);
            }
}

class TokenOnBoardTest : public testing::Test {
protected:
    TBoard board;
    TToken& token = board.Token();
};

TEST_F(TokenOnBoardTest, MovesAgainstFloorWallsAndFixedCells) {
    Fix(board, tsLong, 7, 12); // fixed cells in column 7, rows 12 to 15
    struct TCase {
        const char* Name;
        TTokenShape Shape;
        std::int32_t X, Y;
        TMoveIndex Move;
        bool Moves;
    };
    const TCase cases[] = {
        {"lowest cell on row 23 meets the floor", tsLong, 5, 20, mvDown, false},
        {"lowest cell on row 22 still falls", tsLong, 5, 19, mvDown, true},
        {"flat bottom on row 23 meets the floor", tsTriangle, 2, 22, mvDown, false},
        {"left wall", tsLShape, 1, 5, mvLeft, false},
        {"one column from the left wall", tsLShape, 2, 5, mvLeft, true},
        {"right wall", tsLShape, 9, 5, mvRight, false},
        {"right wall, three wide", tsTriangle, 8, 5, mvRight, false},
        {"one column from the right wall", tsTriangle, 7, 5, mvRight, true},
        {"only the lower right cell meets a fixed cell", tsSquare, 5, 11, mvRight, false},
        {"passes above the fixed cells", tsSquare, 5, 10, mvRight, true},
        {"lands on a fixed cell", tsSquare, 7, 10, mvDown, false},
        {"beside the fixed cells, falls past them", tsSquare, 8, 10, mvDown, true},
        {"fixed cells on the left", tsSquare, 8, 12, mvLeft, false},
        {"overlapping a fixed cell, moves off it", tsSquare, 7, 13, mvRight, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        token.Place(c.Shape, c.X, c.Y);
        const TCells before = token.Cells();
        const TMoveKind& move = AllMoves[c.Move];
        EXPECT_EQ(Apply(token, move), c.Moves);
        EXPECT_EQ(token.Cells(), c.Moves ? Shifted(before, move.DX, move.DY) : before);
    }
}

TEST(TokenMoveTest, OneBlockedTargetRefusesTheWholeMove) {
    TBlockedCells board;
    TToken token(&board);
    for (const TTokenShape shape : AllShapes)
        for (const TMoveKind& move : AllMoves)
            for (std::size_t blocked = 0; blocked < 4; ++blocked) {
                SCOPED_TRACE(testing::Message() << "shape " << int{shape} << ", " << move.Name
                                                << ", target of cell " << blocked << " taken");
                token.Place(shape, 4, 10);
                const TCells before = token.Cells();
                const TBoardPoint target = Shifted(before, move.DX, move.DY)[blocked];
                board.Blocked = {target};
                EXPECT_FALSE(Apply(token, move));
                EXPECT_EQ(token.Cells(), before);

                board.Blocked.clear();
                EXPECT_TRUE(Apply(token, move));
                EXPECT_EQ(token.Cells(), Shifted(before, move.DX, move.DY));
            }
}

TEST(TokenMoveTest, PreviewNeverMoves) {
    TToken preview;
    preview.Place(tsSShape, 2, 2);
    const TCells before = preview.Cells();
    for (const TMoveKind& move : AllMoves) {
        SCOPED_TRACE(move.Name);
        EXPECT_FALSE(Apply(preview, move));
        EXPECT_EQ(preview.Cells(), before);
    }
}

// rtClockWise takes a cell right of the pivot above it, above to left, left to below, below to
// right; rtCounterClock the reverse. The pivot, cell 0, stays.
TEST(TokenRotateTest, QuarterTurnOfEveryShape) {
    struct TCase {
        TTokenShape Shape;
        TRotation Rotation;
        TCells Expected; // from the anchor (4, 10)
    };
    const TCase cases[] = {
        {tsTriangle, rtClockWise, {{{5, 11}, {5, 12}, {4, 11}, {5, 10}}}},
        {tsTriangle, rtCounterClock, {{{5, 11}, {5, 10}, {6, 11}, {5, 12}}}},
        {tsSShape, rtClockWise, {{{5, 10}, {5, 11}, {6, 10}, {6, 9}}}},
        {tsSShape, rtCounterClock, {{{5, 10}, {5, 9}, {4, 10}, {4, 11}}}},
        // The Long lies down along its lowest cell's row: left of it, or right of it.
        {tsLong, rtClockWise, {{{4, 13}, {3, 13}, {2, 13}, {1, 13}}}},
        {tsLong, rtCounterClock, {{{4, 13}, {5, 13}, {6, 13}, {7, 13}}}},
        {tsLShape, rtClockWise, {{{4, 12}, {3, 12}, {2, 12}, {4, 11}}}},
        {tsLShape, rtCounterClock, {{{4, 12}, {5, 12}, {6, 12}, {4, 13}}}},
        // The Square turns about its upper right cell: one column right, or one row up.
        {tsSquare, rtClockWise, {{{5, 10}, {5, 11}, {6, 11}, {6, 10}}}},
        {tsSquare, rtCounterClock, {{{5, 10}, {5, 9}, {4, 9}, {4, 10}}}},
        {tsLShapeInverse, rtClockWise, {{{5, 12}, {4, 12}, {3, 12}, {5, 13}}}},
        {tsLShapeInverse, rtCounterClock, {{{5, 12}, {6, 12}, {7, 12}, {5, 11}}}},
        {tsSShapeInverse, rtClockWise, {{{5, 10}, {5, 9}, {6, 10}, {6, 11}}}},
        {tsSShapeInverse, rtCounterClock, {{{5, 10}, {5, 11}, {4, 10}, {4, 9}}}},
    };
    TBoard board;
    TToken preview;
    for (TToken* token : {&board.Token(), &preview})
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (token == &preview ? "preview" : "board") << ", shape " << int{c.Shape}
                         << ", rotation " << int{c.Rotation});
            token->Place(c.Shape, 4, 10);
            token->Rotate(c.Rotation);
            EXPECT_EQ(token->Cells(), c.Expected);
        }
}

TEST(TokenRotateTest, FourTurnsOrOneEachWayComeBack) {
    struct TSequence {
        const char* Name;
        std::vector<TRotation> Turns;
    };
    const TSequence sequences[] = {
        {"four clockwise", {rtClockWise, rtClockWise, rtClockWise, rtClockWise}},
        {"four counter", {rtCounterClock, rtCounterClock, rtCounterClock, rtCounterClock}},
        {"clockwise then counter", {rtClockWise, rtCounterClock}},
        {"counter then clockwise", {rtCounterClock, rtClockWise}},
    };
    TBoard board;
    TToken preview;
    for (TToken* token : {&board.Token(), &preview})
        for (const TTokenShape shape : AllShapes)
            for (const TSequence& sequence : sequences) {
                SCOPED_TRACE(testing::Message() << "shape " << int{shape} << ", " << sequence.Name);
                token->Place(shape, 4, 10);
                const TCells placed = token->Cells();
                for (std::size_t i = 0; i < sequence.Turns.size(); ++i) {
                    token->Rotate(sequence.Turns[i]);
                    const bool last = i + 1 == sequence.Turns.size();
                    EXPECT_EQ(token->Cells() == placed, last) << "after turn " << i + 1;
                }
                EXPECT_EQ(token->Cells(), placed);
            }
}

TEST_F(TokenOnBoardTest, TurnsOntoTakenCellsAreRefused) {
    Fix(board, tsLong, 3, 13); // fixed cells in column 3, rows 13 to 16
    struct TCase {
        const char* Name;
        TTokenShape Shape;
        std::int32_t X, Y;
        TRotation Rotation;
        bool Turns;
    };
    const TCase cases[] = {
        {"far into the left wall", tsLong, 1, 5, rtClockWise, false},
        {"one cell on the left wall", tsLong, 3, 5, rtClockWise, false},
        {"just clear of the left wall", tsLong, 4, 5, rtClockWise, true},
        {"one cell on the right wall", tsLong, 8, 5, rtCounterClock, false},
        {"just clear of the right wall", tsLong, 7, 5, rtCounterClock, true},
        {"onto the floor, clockwise", tsTriangle, 5, 22, rtClockWise, false},
        {"onto the floor, counter", tsTriangle, 5, 22, rtCounterClock, false},
        {"Square above row 0", tsSquare, 5, 0, rtCounterClock, false},
        {"Square from row 1", tsSquare, 5, 1, rtCounterClock, true},
        {"S-Shape above row 0", tsSShape, 5, 0, rtClockWise, false},
        {"S-Shape Inverse above row 0", tsSShapeInverse, 5, 0, rtClockWise, false},
        {"Long across a fixed cell", tsLong, 6, 10, rtClockWise, false},
        {"Long clear of the fixed cells", tsLong, 6, 9, rtClockWise, true},
        {"pivot on a fixed cell", tsLong, 3, 10, rtCounterClock, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        token.Place(c.Shape, c.X, c.Y);
        const TCells before = token.Cells();
        token.Rotate(c.Rotation);
        EXPECT_EQ(token.Cells() != before, c.Turns);
    }
}

TEST(TokenRotateTest, PreviewAlwaysTurns) {
    TToken preview;
    preview.Place(tsLong, 0, 0);
    preview.Rotate(rtClockWise);
    EXPECT_EQ(preview.Cells(), (TCells{{{0, 3}, {-1, 3}, {-2, 3}, {-3, 3}}}));
    preview.Place(tsSquare, 5, 0);
    preview.Rotate(rtCounterClock);
    EXPECT_EQ(preview.Cells(), (TCells{{{6, 0}, {6, -1}, {5, -1}, {5, 0}}}));
}

TEST(TokenDrawTest, PaintsCellsInOrderWithFillColourAndCanvasPen) {
    using TRect = std::array<int, 4>;
    struct TCase {
        TTokenShape Shape;
        std::int32_t X, Y;
        std::array<TRect, 4> Expected;
    };
    const TCase cases[] = {
        {tsLong, 1, 1, {{{0, 51, 31, 68}, {0, 34, 31, 51}, {0, 17, 31, 34}, {0, 0, 31, 17}}}},
        {tsLShapeInverse,
         9,
         21,
         {{{279, 374, 310, 391},
           {279, 357, 310, 374},
           {279, 340, 310, 357},
           {248, 374, 279, 391}}}},
        // A cell in row 0 lies above the canvas and is painted all the same.
        {tsTriangle,
         5,
         0,
         {{{155, 0, 186, 17}, {124, 0, 155, 17}, {155, -17, 186, 0}, {186, 0, 217, 17}}}},
    };
    const TPen pen{0x123456, psDot};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int{c.Shape});
        TToken token;
        token.SetCellSize(31, 17);
        token.Place(c.Shape, c.X, c.Y);
        TRecordingCanvas canvas;
        canvas.Pen = pen;
        token.Draw(canvas);

        std::vector<TRecordingCanvas::TOperation> expected;
        for (const TRect& r : c.Expected)
            expected.push_back(
                {TRecordingCanvas::opRectangle, r[0], r[1], r[2], r[3], pen, {0xE6DB59}});
        EXPECT_EQ(canvas.Operations, expected);
        EXPECT_EQ(canvas.Pen.Color, pen.Color);
        EXPECT_EQ(canvas.Pen.Style, pen.Style);
        EXPECT_EQ(canvas.Brush.Color, 0xE6DB59u);
    }
}
