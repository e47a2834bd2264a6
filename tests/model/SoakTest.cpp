#include "uBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <set>

namespace {

constexpr int PlayfieldRows = TBoard::FloorRow;
constexpr int PlayfieldColumns = TBoard::RightWall - 1;
// Removal shifts rows no higher than this one; the rows above it stay.
constexpr int TopShiftedRow = 4;

using TRow = std::array<bool, PlayfieldColumns>;
using TField = std::array<TRow, PlayfieldRows>;
using TCells = TToken::TCells;

// Column span of each shape as placed, so that a new piece starts inside the playfield.
constexpr std::array<int, TokenShapeCount> ShapeWidths{3, 3, 1, 2, 2, 2, 3};

bool InPlayfield(const TBoardPoint& APoint) {
    return APoint.X >= 1 && APoint.X <= PlayfieldColumns && APoint.Y >= 0 &&
           APoint.Y < PlayfieldRows;
}

int CountCells(const TRow& ARow) {
    return static_cast<int>(std::count(ARow.begin(), ARow.end(), true));
}

bool IsFull(const TRow& ARow) {
    return CountCells(ARow) == PlayfieldColumns;
}

// What a landing does, said another way: the full rows among the piece's rows go, each one at or
// below row 4 making room for one more copy of row 3 on top of the rows that stay.
struct TLandingOracle {
    TField Field;
    int Removed = 0;
    int Shifted = 0;
};

TLandingOracle ExpectedLanding(const TField& AField, const TCells& APiece) {
    TLandingOracle result{AField};
    std::set<int> full;
    for (const TBoardPoint& cell : APiece)
        if (InPlayfield(cell))
            result.Field[static_cast<std::size_t>(cell.Y)][static_cast<std::size_t>(cell.X - 1)] =
                true;
    for (const TBoardPoint& cell : APiece)
        if (InPlayfield(cell) && IsFull(result.Field[static_cast<std::size_t>(cell.Y)]))
            full.insert(cell.Y);
    result.Removed = static_cast<int>(full.size());

    const TField fixed = result.Field;
    std::size_t target = PlayfieldRows;
    for (int row = PlayfieldRows - 1; row >= TopShiftedRow; --row)
        if (full.count(row) == 0)
            result.Field[--target] = fixed[static_cast<std::size_t>(row)];
    result.Shifted = static_cast<int>(target) - TopShiftedRow;
    while (target > TopShiftedRow)
        result.Field[--target] = fixed[TopShiftedRow - 1];
    return result;
}

// Drives one board with a seeded stream of operations and checks it against the oracle after
// each one.
class TSoak {
public:
    struct TCoverage {
        int Landings = 0;
        std::array<int, 5> ByLines{};
        int RowThreeCopied = 0;
        int FullRowAboveShift = 0;
        int Overlapping = 0;
        int GameOvers = 0;
        int Resets = 0;
        int MovesTaken = 0;
        int MovesRefused = 0;
        int TurnsTaken = 0;
        int TurnsRefused = 0;
    };

    explicit TSoak(std::uint32_t ASeed)
        : FRandom(ASeed) {
        CheckGrid();
        PlaceNew();
    }

    void Step() {
        const int choice = Pick(1000);
        if (choice < 440)
            Move(0, 1);
        else if (choice < 590)
            Move(-1, 0);
        else if (choice < 740)
            Move(1, 0);
        else if (choice < 890)
            Rotate(Pick(2) == 0 ? rtClockWise : rtCounterClock);
        else if (choice < 910)
            PlaceNew();
        else if (choice < 985)
            DropAndLand();
        else if (choice < 995)
            LandWhereItIs();
        else if (choice < 999)
            CheckGameOver();
        else
            Reset();
        CheckPiece();
    }

    const TCoverage& Coverage() const { return FCoverage; }

private:
    // Plain modulo rather than a distribution, whose output the standard leaves open: the
    // stream stays the same with every library.
    int Pick(int ACount) {
        return static_cast<int>(FRandom() % static_cast<std::uint32_t>(ACount));
    }

    TTokenShape PickShape() { return static_cast<TTokenShape>(Pick(TokenShapeCount)); }

    void PlaceNew() {
        const TTokenShape shape = PickShape();
        const int width = ShapeWidths[shape];
        FToken.Place(shape, 1 + Pick(PlayfieldColumns - width + 1), Pick(4));
    }

    void Move(std::int32_t ADX, std::int32_t ADY) {
        const TCells before = FToken.Cells();
        TCells target = before;
        for (TBoardPoint& cell : target)
            cell = {cell.X + ADX, cell.Y + ADY};
        const bool moved =
            ADY == 1 ? FToken.MoveDown() : (ADX < 0 ? FToken.MoveLeft() : FToken.MoveRight());
        ExpectTakenOnlyWhenFree(moved, before, target);
        ++(moved ? FCoverage.MovesTaken : FCoverage.MovesRefused);
    }

    void Rotate(TRotation ARotation) {
        const TCells before = FToken.Cells();
        // Relative to the pivot, rtClockWise maps (dx, dy) to (dy, -dx); rtCounterClock back.
        const std::int32_t k = ARotation == rtClockWise ? 1 : -1;
        TCells target = before;
        for (TBoardPoint& cell : target) {
            const std::int32_t dx = cell.X - before[0].X;
            const std::int32_t dy = cell.Y - before[0].Y;
            cell = {before[0].X + k * dy, before[0].Y - k * dx};
        }
        FToken.Rotate(ARotation);
        const bool turned = FToken.Cells() != before;
        ExpectTakenOnlyWhenFree(turned, before, target);
        ++(turned ? FCoverage.TurnsTaken : FCoverage.TurnsRefused);
    }

    void ExpectTakenOnlyWhenFree(bool ATaken, const TCells& ABefore, const TCells& ATarget) {
        const bool free = std::all_of(ATarget.begin(), ATarget.end(),
                                      [this](const TBoardPoint& p) { return FBoard.IsFree(p); });
        // Plain tests here and below: these checks run a million times, under the sanitizers too.
        if (ATaken != free || FToken.Cells() != (ATaken ? ATarget : ABefore))
            FAIL() << (ATaken ? "taken" : "refused") << " from " << testing::PrintToString(ABefore)
                   << " to " << testing::PrintToString(ATarget) << ", now at "
                   << testing::PrintToString(FToken.Cells());
    }

    void DropAndLand() {
        while (FToken.MoveDown())
            ;
        LandWhereItIs();
    }

    void LandWhereItIs() {
        const TCells piece = FToken.Cells();
        const int before = FCellCount;
        int fresh = 0;
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (InPlayfield(piece[i]) && FBoard.Grid(piece[i].Y, piece[i].X) == 0 &&
                std::find(piece.begin(), piece.begin() + i, piece[i]) == piece.begin() + i)
                ++fresh;
        const TLandingOracle expected = ExpectedLanding(FField, piece);

        const bool removed = FBoard.Land();
        ASSERT_EQ(removed, expected.Removed > 0);
        ASSERT_EQ(FBoard.LastLines(), expected.Removed);
        FLines += FBoard.LastLines();
        ASSERT_EQ(FBoard.Lines(), FLines);
        FField = expected.Field;
        CheckGrid();

        // Cell conservation, read off the board alone: every shifted removal takes a full row
        // away and brings in a copy of row 3.
        const int rowThree = CountBoardRow(TopShiftedRow - 1);
        ASSERT_EQ(FCellCount, before + fresh - expected.Shifted * (PlayfieldColumns - rowThree));

        Count(expected, fresh, rowThree);
        CheckGameOver();
        // Games end on game over or now and then: landings where the piece stands can fill
        // rows 0 to 3, which never shift away.
        if ((FBoard.State() == bsGameOver && Pick(2) == 0) || Pick(100) == 0)
            Reset();
        PlaceNew();
    }

    void Count(const TLandingOracle& AExpected, int AFresh, int ARowThree) {
        ++FCoverage.Landings;
        ++FCoverage.ByLines[static_cast<std::size_t>(AExpected.Removed)];
        if (AExpected.Shifted > 0 && ARowThree > 0)
            ++FCoverage.RowThreeCopied;
        if (AExpected.Removed > AExpected.Shifted)
            ++FCoverage.FullRowAboveShift;
        if (AFresh < 4)
            ++FCoverage.Overlapping;
    }

    void CheckGameOver() {
        int occupied = 1; // the floor
        for (const TRow& row : FField)
            occupied += CountCells(row) > 0 ? 1 : 0;
        const TBoardState before = FBoard.State();
        const bool over = FBoard.CheckGameOver();
        ASSERT_EQ(over, occupied > 20);
        ASSERT_EQ(FBoard.State(), over ? bsGameOver : before);
        FCoverage.GameOvers += over && before == bsPlaying ? 1 : 0;
    }

    void Reset() {
        FBoard.Reset();
        FField = {};
        FLines = 0;
        ASSERT_EQ(FBoard.State(), bsPlaying);
        ASSERT_EQ(FBoard.Lines(), 0);
        ASSERT_EQ(FBoard.LastLines(), 0);
        CheckGrid();
        ++FCoverage.Resets;
    }

    // Walls and floor at 1, the playfield as the oracle has it, nothing but 0 and 1; counts
    // the playfield's cells on the way.
    void CheckGrid() {
        FCellCount = 0;
        for (int row = 0; row < TBoard::RowCount; ++row)
            for (int column = 0; column < TBoard::ColumnCount; ++column) {
                const bool wall =
                    column == 0 || column == TBoard::RightWall || row == TBoard::FloorRow;
                const bool expected =
                    wall ||
                    FField[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
                const std::int32_t cell = FBoard.Grid(row, column);
                if (cell != (expected ? 1 : 0))
                    FAIL() << "column " << column << ", row " << row << " holds " << cell;
                FCellCount += wall ? 0 : cell;
            }
    }

    void CheckPiece() const {
        for (const TBoardPoint& cell : FToken.Cells())
            if (cell.X < 0 || cell.X >= TBoard::ColumnCount || cell.Y < 0 ||
                cell.Y >= TBoard::RowCount)
                FAIL() << "piece cell off the grid: column " << cell.X << ", row " << cell.Y;
    }

    int CountBoardRow(int ARow) const {
        int count = 0;
        for (int column = 1; column <= PlayfieldColumns; ++column)
            count += FBoard.Grid(ARow, column);
        return count;
    }

    TBoard FBoard;
    TToken& FToken = FBoard.Token();
    std::mt19937 FRandom;
    TField FField{};
    int FLines = 0;
    int FCellCount = 0;
    TCoverage FCoverage;
};

} // namespace

TEST(ModelSoakTest, MillionRandomOperationsKeepEveryInvariant) {
    TSoak soak(20240917);
    for (int step = 0; step < 1'000'000; ++step) {
        soak.Step();
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "at step " << step;
            return;
        }
    }
    // The stream must have reached every kind of landing, or the checks above proved little.
    const TSoak::TCoverage& c = soak.Coverage();
    for (std::size_t lines = 0; lines < c.ByLines.size(); ++lines)
        EXPECT_GT(c.ByLines[lines], 0) << lines << " lines at once";
    EXPECT_GT(c.RowThreeCopied, 0);
    EXPECT_GT(c.FullRowAboveShift, 0);
    EXPECT_GT(c.Overlapping, 0);
    EXPECT_GT(c.GameOvers, 0);
    EXPECT_GT(c.Resets, 0);
    EXPECT_GT(c.MovesRefused, 0);
    EXPECT_GT(c.TurnsRefused, 0);
}
