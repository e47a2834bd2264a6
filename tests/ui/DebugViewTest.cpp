#include "GameFixture.h"

#include <QTest>

#include <functional>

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
    const QStringList lyingLeft{"p0 (5, 3)", "p1 (4, 3)", "p2 (3, 3)", "p3 (2, 3)", ""};
    const QStringList upright{"p0 (5, 3)", "p1 (5, 2)", "p2 (5, 1)", "p3 (5, 0)", ""};
    const QStringList afterEachTurn[] = {lyingLeft, upright, lyingLeft};
    QStringList expected;
    for (std::size_t i = 0; i < std::size(Turns); ++i) {
        Turns[i]();
        expected << afterEachTurn[i];
        EXPECT_EQ(Log(), expected) << "turn " << i;
    }
}

TEST_F(DebugViewTest, BlockedTurnsLogTooButMovesAndDropsDoNot) {
    BeginGame(tsLong);
    for (int i = 0; i < 5; ++i)
        Form.acRigthExecute();
    SetDebugMode(true);
    Form.acCounterClockExecute(); // the wall is in the way
    EXPECT_EQ(Log(), QStringList({"p0 (10, 3)", "p1 (10, 2)", "p2 (10, 1)", "p3 (10, 0)", ""}));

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
