#include "GameFixture.h"

#include <QTest>

#include <functional>

namespace {

QStringList CellLines(const TToken::TCells& ACells) {
    QStringList lines;
    for (std::size_t i = 0; i < ACells.size(); ++i)
        lines << QStringLiteral("p%1 (%2, %3)").arg(i).arg(ACells[i].X).arg(ACells[i].Y);
    return lines << QString();
}

} // namespace

class DebugViewTest : public GameFixture {
protected:
    QStringList Log() {
        const QString text = Find<QPlainTextEdit>("Memo1")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void SetDebugMode(bool AOn) { Find<QCheckBox>("cbDebugMode")->setChecked(AOn); }

    const std::function<void()> Turns[3] = {
        [this] { Form.acClockWiseExecute(); },
        [this] { Form.acCounterClockExecute(); },
        [this] { Button("Button1")->click(); },
    };
};

TEST_F(DebugViewTest, TurnsLogNothingWhileDebugModeIsOff) {
    BeginGame(tsLong);
    for (const auto& turn : Turns)
        turn();
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(DebugViewTest, EveryTurnLogsTheFourCellsAndAnEmptyLine) {
    BeginGame(tsLong);
    SetDebugMode(true);
    QStringList expected;
    for (const auto& turn : Turns) {
        turn();
        expected << CellLines(Piece());
        EXPECT_EQ(Log(), expected);
    }
    EXPECT_EQ(expected.first(), "p0 (5, 3)");
    EXPECT_EQ(expected[1], "p1 (4, 3)") << "Z lays the Long to the left";
}

TEST_F(DebugViewTest, BlockedTurnsLogTooButMovesAndDropsDoNot) {
    BeginGame(tsLong);
    for (int i = 0; i < 5; ++i)
        Form.acRigthExecute();
    SetDebugMode(true);
    Form.acCounterClockExecute(); // the wall is in the way
    EXPECT_EQ(Log(), CellLines(Piece()));
    EXPECT_EQ(Log().first(), "p0 (10, 3)");

    Form.acLeftExecute();
    Form.dropPieceTimerTimer();
    Form.acDownExecute();
    Form.acBeginGameExecute();
    EXPECT_EQ(Log().size(), 5) << "the log grows by turns only, and a new game keeps it";
    SetDebugMode(false);
    Form.acClockWiseExecute();
    EXPECT_EQ(Log().size(), 5);
}

TEST_F(DebugViewTest, BoardPrintShowsTheGridRowByRow) {
    BeginGame(tsLong);
    SetDebugMode(true);
    Form.acClockWiseExecute(); // something in the log to clear
    const QString empty = QStringLiteral("100000000001");
    const QString floor = QStringLiteral("111111111111");

    Action("acDebugPrint")->trigger();
    QStringList expected(24, empty);
    expected << floor;
    EXPECT_EQ(Log(), expected);

    Form.acCounterClockExecute();
    Form.acDownExecute(); // a Long upright in column 5, rows 20 to 23
    for (int row = 20; row < 24; ++row)
        expected[row] = QStringLiteral("100001000001");
    Button("Button2")->click();
    EXPECT_EQ(Log(), expected) << "the Print board button runs the print";
}
