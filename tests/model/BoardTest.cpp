#include "BoardPicture.h"
#include "RecordingCanvas.h"
#include "uBoard.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

bool InPlayfield(int AColumn, int ARow) {
    return AColumn >= 1 && AColumn <= 10 && ARow >= 0 && ARow <= 23;
}

// Every cell of the grid and a ring around it: free exactly on an empty playfield cell.
void ExpectEmptyPlayfield(const TBoard& ABoard) {
    for (int row = -1; row <= TBoard::RowCount; ++row)
        for (int column = -1; column <= TBoard::ColumnCount; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            const bool free = InPlayfield(column, row);
            EXPECT_EQ(ABoard.IsFree({column, row}), free);
            EXPECT_EQ(ABoard.Grid(row, column), free ? 0 : 1);
        }
}

class BoardTest : public testing::Test {
protected:
    TBoard board;
};

} // namespace

TEST_F(BoardTest, NewBoardHasWallsFloorAndAnEmptyPlayfield) {
    ExpectEmptyPlayfield(board);
    EXPECT_EQ(board.Lines(), 0);
    EXPECT_EQ(board.LastLines(), 0);
    EXPECT_EQ(board.State(), bsPlaying);
    EXPECT_EQ(board.CellWidth(), 0);
    EXPECT_EQ(board.CellHeight(), 0);
}

// Whoever only reads the board, such as the debug view, cannot move its piece.
static_assert(
    std::is_const_v<std::remove_reference_t<decltype(std::declval<const TBoard&>().Token())>>);

TEST_F(BoardTest, PointsFarOutsideAreNeverFree) {
    const TBoardPoint points[] = {
        {-1, 5},          {12, 5},          {5, -1},          {5, 25},
        {MinInt, 5},      {MaxInt, 5},      {5, MinInt},      {5, MaxInt},
        {MinInt, MinInt}, {MaxInt, MaxInt}, {MinInt, MaxInt}, {MaxInt, MinInt},
    };
    for (const TBoardPoint& point : points) {
        SCOPED_TRACE(testing::Message() << "column " << point.X << ", row " << point.Y);
        EXPECT_FALSE(board.IsFree(point));
        EXPECT_EQ(board.Grid(point.Y, point.X), 1);
    }
}

TEST_F(BoardTest, FixedCellsAreNotFree) {
    Fix(board, tsSquare, 4, 10);
    for (const TBoardPoint& cell : board.Token().Cells())
        EXPECT_FALSE(board.IsFree(cell));
    EXPECT_EQ(Picture(board), (TPicture{{10, "...##....."}, {11, "...##....."}}));
}

TEST_F(BoardTest, SetSizeGivesWholeCellsToBoardAndPiece) {
    struct TCase {
        std::int32_t Width, Height, CellWidth, CellHeight;
    };
    const TCase cases[] = {
        {310, 408, 31, 17}, {319, 431, 31, 17}, {10, 24, 1, 1}, {9, 23, 0, 0}, {0, 0, 0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        board.SetSize(c.Width, c.Height);
        EXPECT_EQ(board.CellWidth(), c.CellWidth);
        EXPECT_EQ(board.CellHeight(), c.CellHeight);
        EXPECT_EQ(board.Token().CellWidth(), c.CellWidth);
        EXPECT_EQ(board.Token().CellHeight(), c.CellHeight);
    }
}

TEST_F(BoardTest, ResetAfterGameOverStartsAfresh) {
    board.SetSize(310, 408);
    for (int row = 3; row <= 23; ++row)
        FixInLeftColumn(board, row);
    for (int column = 2; column <= 10; ++column)
        FixInBottomRow(board, column);
    ASSERT_EQ(board.Lines(), 1);
    ASSERT_TRUE(board.CheckGameOver());

    board.Token().Place(tsSquare, 5, 5);
    const TToken::TCells piece = board.Token().Cells();
    board.Reset();
    ExpectEmptyPlayfield(board);
    EXPECT_EQ(board.Lines(), 0);
    EXPECT_EQ(board.LastLines(), 0);
    EXPECT_EQ(board.State(), bsPlaying);
    // The piece and the size stay: the game places the next piece itself.
    EXPECT_EQ(board.Token().Cells(), piece);
    EXPECT_EQ(board.CellWidth(), 31);
    EXPECT_EQ(board.Token().CellHeight(), 17);
}

TEST_F(BoardTest, LandingThatFillsNoRow) {
    Fix(board, tsLong, 3, 20);
    board.Token().Place(tsTriangle, 5, 22);
    EXPECT_FALSE(board.Land());
    EXPECT_EQ(board.LastLines(), 0);
    EXPECT_EQ(board.Lines(), 0);
    EXPECT_EQ(
        Picture(board),
        (TPicture{{20, "..#......."}, {21, "..#......."}, {22, "..#..#...."}, {23, "..#.###..."}}));
}

TEST_F(BoardTest, VerticalLongClearsFourRows) {
    for (int column = 1; column <= 10; ++column)
        if (column != 5)
            Fix(board, tsLong, column, 20);
    Fix(board, tsSquare, 2, 18);
    Fix(board, tsTriangle, 6, 5);
    ASSERT_EQ(board.Lines(), 0);

    board.Token().Place(tsLong, 5, 20);
    EXPECT_TRUE(board.Land());
    EXPECT_EQ(board.LastLines(), 4);
    EXPECT_EQ(board.Lines(), 4);
    EXPECT_EQ(
        Picture(board),
        (TPicture{{9, "......#..."}, {10, ".....###.."}, {22, ".##......."}, {23, ".##......."}}));
}

TEST_F(BoardTest, TwoCellsInOneFullRowCountOnce) {
    for (int column = 1; column <= 10; ++column)
        if (column != 4 && column != 5)
            FixInBottomRow(board, column);
    board.Token().Place(tsSquare, 4, 22);
    EXPECT_TRUE(board.Land());
    EXPECT_EQ(board.LastLines(), 1);
    EXPECT_EQ(board.Lines(), 1);
    EXPECT_EQ(Picture(board), (TPicture{{23, "...##....."}}));
}

// Rows are removed from the top down; bottom up, the second removal would hit the wrong row.
TEST_F(BoardTest, FullRowsAroundARowThatIsNotFull) {
    for (int column = 2; column <= 10; ++column)
        if (column != 5)
            Fix(board, tsLong, column, 21); // rows 21 to 23
    FixInBottomRow(board, 1);
    FixInLeftColumn(board, 21); // row 22 stays open in column 1
    Fix(board, tsTriangle, 6, 18);
    ASSERT_EQ(Picture(board), (TPicture{{18, "......#..."},
                                        {19, ".....###.."},
                                        {21, "####.#####"},
                                        {22, ".###.#####"},
                                        {23, "####.#####"}}));

    board.Token().Place(tsLong, 5, 20);
    EXPECT_TRUE(board.Land());
    EXPECT_EQ(board.LastLines(), 2);
    EXPECT_EQ(board.Lines(), 2);
    EXPECT_EQ(
        Picture(board),
        (TPicture{{20, "......#..."}, {21, ".....###.."}, {22, "....#....."}, {23, ".#########"}}));
}

// Rows 0 to 3 never shift: row 3 stays and is copied into row 4 at each removal, while row 4's
// own cells move down with the rows below it.
TEST_F(BoardTest, RemovalBelowRowThreeLeavesItsCellsBehind) {
    for (int row = 8; row <= 23; ++row)
        FixInLeftColumn(board, row);
    FixInLeftColumn(board, 4);
    for (const int column : {1, 3, 6, 8, 9})
        Fix(board, tsSquare, column, 5); // rows 5 and 6, all but column 5
    ASSERT_FALSE(board.CheckGameOver());

    board.Token().Place(tsLong, 5, 3);
    EXPECT_TRUE(board.Land());
    EXPECT_EQ(board.LastLines(), 2);
    TPicture expected{{3, "....#....."}, {4, "....#....."}, {5, "....#....."}, {6, "#...#....."}};
    for (int row = 8; row <= 23; ++row)
        expected[row] = "#.........";
    EXPECT_EQ(Picture(board), expected);
    EXPECT_TRUE(board.CheckGameOver());
    EXPECT_EQ(board.State(), bsGameOver);
}

// A full row above row 4 counts but does not move.
TEST_F(BoardTest, FullRowAboveRowFourCountsAndStays) {
    for (int column = 1; column <= 10; ++column)
        if (column != 5)
            Fix(board, tsLong, column, -3); // row 0 only
    board.Token().Place(tsLong, 5, -2);     // rows 0 and 1
    EXPECT_TRUE(board.Land());
    EXPECT_EQ(board.LastLines(), 1);
    EXPECT_EQ(board.Lines(), 1);
    EXPECT_EQ(Picture(board), (TPicture{{0, "##########"}, {1, "....#....."}}));
}

TEST_F(BoardTest, LinesAddUpAndLastLinesStartsAfreshEachLanding) {
    for (int column = 1; column <= 9; ++column)
        FixInBottomRow(board, column);
    board.Token().Place(tsLong, 10, 20);
    ASSERT_TRUE(board.Land());
    ASSERT_EQ(board.LastLines(), 1);
    EXPECT_FALSE(Fix(board, tsSquare, 1, 10));
    EXPECT_EQ(board.LastLines(), 0);
    EXPECT_EQ(board.Lines(), 1);
}

// The stack counts by occupied rows, the floor among them: more than 20 ends the game.
TEST_F(BoardTest, GameOverOnceTheStackReachesRowFour) {
    struct TCase {
        const char* Name;
        int Top, Bottom; // occupied rows in column 1
        bool Over;
    };
    const TCase cases[] = {
        {"stack up to row 5", 5, 23, false},
        {"stack up to row 4", 4, 23, true},
        {"one cell in row 0", 0, 0, false},
        {"20 rows hanging from the top", 0, 19, true},
        {"19 rows hanging from the top", 0, 18, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        board.Reset();
        for (int row = c.Top; row <= c.Bottom; ++row)
            FixInLeftColumn(board, row);
        EXPECT_EQ(board.CheckGameOver(), c.Over);
        EXPECT_EQ(board.State(), c.Over ? bsGameOver : bsPlaying);
    }
}

TEST_F(BoardTest, GameOverStaysUntilReset) {
    board.GameOver();
    EXPECT_FALSE(board.CheckGameOver());
    EXPECT_EQ(board.State(), bsGameOver);
    board.Token().Place(tsLong, 5, 20);
    board.Land(); // the board refuses nothing once the game is over
    EXPECT_EQ(Picture(board).size(), 4u);
    board.Reset();
    EXPECT_EQ(board.State(), bsPlaying);
}

class BoardDrawTest : public BoardTest {
protected:
    using TOperation = TRecordingCanvas::TOperation;
    static constexpr TPen GridPen{0xD0151F, psDot};

    static TOperation Rect(int ALeft, int ATop, int ARight, int ABottom, TPen APen, TColor ABrush) {
        return {TRecordingCanvas::opRectangle, ALeft, ATop, ARight, ABottom, APen, {ABrush}};
    }

    // Everything up to the fixed cells: background, then the dotted grid.
    static std::vector<TOperation> Background(TPen APreviousPen) {
        std::vector<TOperation> ops{Rect(0, 0, 310, 408, APreviousPen, 0xF3E0C7)};
        const TBrush brush{0xF3E0C7};
        for (int y = 68; y <= 408; y += 17) {
            ops.push_back({TRecordingCanvas::opMoveTo, 0, y, 0, 0, GridPen, brush});
            ops.push_back({TRecordingCanvas::opLineTo, 310, y, 0, 0, GridPen, brush});
        }
        for (int x = 31; x <= 279; x += 31) {
            ops.push_back({TRecordingCanvas::opMoveTo, x, 68, 0, 0, GridPen, brush});
            ops.push_back({TRecordingCanvas::opLineTo, x, 408, 0, 0, GridPen, brush});
        }
        return ops;
    }
};

TEST_F(BoardDrawTest, PaintsBackgroundGridCellsPieceAndFloor) {
    board.SetSize(310, 408);
    Fix(board, tsLong, 1, -2);  // column 1, rows 0 and 1: row 0 is never painted
    FixInBottomRow(board, 10);  // column 10, row 23
    Fix(board, tsSquare, 6, 9); // columns 6 and 7, rows 9 and 10
    board.Token().Place(tsTriangle, 5, 0);

    std::vector<TOperation> cells;
    for (const auto& [l, t, r, b] :
         std::vector<std::array<int, 4>>{{0, 0, 31, 17}, // fixed, row 1
                                         {155, 136, 186, 153},
                                         {186, 136, 217, 153}, // fixed, row 9
                                         {155, 153, 186, 170},
                                         {186, 153, 217, 170}, // fixed, row 10
                                         {279, 374, 310, 391}, // fixed, row 23
                                         {155, 0, 186, 17},
                                         {124, 0, 155, 17},
                                         {155, -17, 186, 0}, // the piece, cell order
                                         {186, 0, 217, 17}})
        cells.push_back(Rect(l, t, r, b, GridPen, 0xE6DB59));
    const TOperation floor = Rect(0, 391, 310, 408, GridPen, 0xDDDDDD);

    TRecordingCanvas canvas;
    for (const TPen previousPen : {TPen{clBlack, psSolid}, GridPen}) {
        SCOPED_TRACE(previousPen.Style == psSolid ? "first draw" : "second draw");
        canvas.Operations.clear();
        board.Draw(canvas);
        std::vector<TOperation> expected = Background(previousPen);
        ASSERT_EQ(expected.size(), 1u + 2 * 21 + 2 * 9);
        expected.insert(expected.end(), cells.begin(), cells.end());
        expected.push_back(floor);
        EXPECT_EQ(canvas.Operations, expected);
        EXPECT_EQ(canvas.Pen.Color, GridPen.Color);
        EXPECT_EQ(canvas.Pen.Style, psDot);
        EXPECT_EQ(canvas.Brush.Color, 0xDDDDDDu);
    }
}
