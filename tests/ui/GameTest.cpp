#include "GameFixture.h"
#include "Pixels.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

TToken::TCells LongAt(int AColumn, int ATopRow) {
    return {{{AColumn, ATopRow + 3},
             {AColumn, ATopRow + 2},
             {AColumn, ATopRow + 1},
             {AColumn, ATopRow}}};
}

// A playfield column as the screen shows it, rows 1 to 23: '#' a cell, '.' none. The pixels come
// from the window on screen, which only a repaint renews, not from the bitmap behind it.
std::string ColumnOnScreen(QWidget& APlayfield, const TBoard& ABoard, int AColumn) {
    QWidget* window = APlayfield.window();
    const QPoint origin = APlayfield.mapTo(window, QPoint(0, 0));
    const QImage shot = window->screen()
                            ->grabWindow(window->winId(), origin.x(), origin.y(),
                                         APlayfield.width(), APlayfield.height())
                            .toImage();
    const TLogicalPixels pixels(shot);
    std::string column;
    for (int row = 1; row <= VisibleRows; ++row) {
        const QPoint centre = CellCentre(ABoard, {AColumn, row});
        column += pixels.At(centre.x(), centre.y()) == Cell ? '#' : '.';
    }
    return column;
}

// The same column with an upright Long from row ATop and a stack from row AStackTop down.
std::string LongAboveStack(int ATop, int AStackTop) {
    std::string column(VisibleRows, '.');
    for (int row = 1; row <= VisibleRows; ++row)
        if ((row >= ATop && row <= ATop + 3) || row >= AStackTop)
            column[static_cast<std::size_t>(row - 1)] = '#';
    return column;
}

} // namespace

using StartUpTest = GameFixture;

TEST_F(StartUpTest, WindowHoldsTheStoredStateAndATriangleAtTheTop) {
    EXPECT_EQ(Piece(), Placed(tsTriangle, 5, 0));
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Timer()->interval(), 750);
    EXPECT_EQ(Timer()->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(Form.Level(), 0);
    EXPECT_EQ(Form.Score(), 0);
    EXPECT_EQ(Caption("lblLevel"), "Level 1");
    EXPECT_EQ(Caption("lblLines"), "Lines");
    EXPECT_EQ(Caption("lblRemain"), "Remain");
    EXPECT_EQ(Caption("lblTotalPoints"), "000000");
    EXPECT_FALSE(Find<TPanel>("Panel2")->isVisibleTo(&Form));
    EXPECT_TRUE(Find<TPanel>("Panel1")->isEnabled());
    EXPECT_FALSE(Combo("cmbPieces")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("cbRandom")->isChecked());
    EXPECT_TRUE(Find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    EXPECT_EQ(Form.NextToken().CellWidth(), 31);
    EXPECT_EQ(Form.NextToken().CellHeight(), 17);
    EXPECT_TRUE(Ranges.empty()) << "no next piece is drawn before the first landing";
}

TEST_F(StartUpTest, FormHasTheStoredGeometry) {
    EXPECT_EQ(Form.windowTitle(), "My Stakor");
    EXPECT_EQ(Form.centralWidget()->size(), QSize(568, 424));
    struct Case {
        const char* Name;
        QRect Geometry;
    };
    const Case cases[] = {
        {"Image1", {8, 8, 310, 408}},    {"Panel1", {338, 35, 219, 381}},
        {"Panel3", {338, 35, 222, 381}}, {"Panel4", {338, 35, 222, 381}},
        {"Button6", {469, 4, 91, 25}},   {"Panel2", {111, 131, 353, 130}},
        {"Button1", {132, 32, 75, 25}},  {"cmbLevel", {21, 344, 60, 21}},
        {"Memo1", {9, -29, 214, 367}},   {"Image2", {6, 112, 126, 105}},
        {"Memo2", {8, 242, 209, 127}},   {"Label3", {39, 23, 271, 74}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find<QWidget>(c.Name)->geometry().topLeft(), c.Geometry.topLeft()) << c.Name;
    for (const Case& c : cases) {
        if (!Find<QWidget>(c.Name)->inherits("QLabel")) {
            EXPECT_EQ(Find<QWidget>(c.Name)->size(), c.Geometry.size()) << c.Name;
        }
    }
    EXPECT_EQ(Button("Button6")->text(), "Begin game");
    EXPECT_EQ(Button("Button3")->text(), "<<");
}

TEST_F(StartUpTest, InformationPanelCoversTheControlAndDebugPanels) {
    QWidget* client = Form.centralWidget();
    // The sibling of the client area's children that is seen at a point.
    const auto topAt = [client](QPoint APoint) {
        QWidget* widget = client->childAt(APoint);
        while (widget != nullptr && widget->parentWidget() != client)
            widget = widget->parentWidget();
        return widget;
    };
    Form.show();
    for (const QPoint point : {QPoint(340, 40), QPoint(450, 200), QPoint(555, 410)})
        EXPECT_EQ(topAt(point), Find<QWidget>("Panel4")) << point.x() << ", " << point.y();
    const QPoint onNotice(300, 150);
    EXPECT_EQ(topAt(onNotice), Find<QWidget>("Image1"));
    Find<QWidget>("Panel2")->show();
    EXPECT_EQ(topAt(onNotice), Find<QWidget>("Panel2"));
    EXPECT_EQ(topAt(QPoint(400, 250)), Find<QWidget>("Panel2"));
    EXPECT_EQ(topAt(QPoint(500, 10)), Find<QWidget>("Button6"));
}

using PlayTest = GameFixture;

TEST_F(PlayTest, BeginGameResetsAndStartsTheTimer) {
    BeginGame(tsLong);
    EXPECT_EQ(Form.Level(), 1);
    EXPECT_EQ(Caption("lblLines"), "Lines 0");
    EXPECT_EQ(Caption("lblRemain"), "Remain 100");
    EXPECT_EQ(Caption("lblTotalPoints"), "000000");
    EXPECT_EQ(Piece(), LongAt(5, 0));
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_FALSE(Button("btnStart")->isEnabled());
    EXPECT_TRUE(Button("btnStop")->isEnabled());
}

TEST_F(PlayTest, LandingsScoreAndRewriteTheLabels) {
    BeginGame(tsLong, {tsSquare});
    Fallback = tsLong;
    Form.acCounterClockExecute(); // lies flat in columns 5..8
    DropAt(-4);
    EXPECT_EQ(Caption("lblTotalPoints"), "000000");
    EXPECT_EQ(Piece(), Placed(tsLong, 5, 0)) << "the first two pieces share a shape";
    EXPECT_EQ(Form.NextToken().Cells(), Placed(tsSquare, 2, 2)) << "the drawn shape is previewed";
    Form.acCounterClockExecute();
    DropAt(0);
    EXPECT_EQ(Caption("lblTotalPoints"), "000000") << "a landing without a line scores nothing";

    DropAt(4); // the square completes row 23
    EXPECT_EQ(Form.Board().LastLines(), 1);
    EXPECT_EQ(Caption("lblTotalPoints"), "000010");
    EXPECT_EQ(Caption("lblLines"), "Lines 1");
    EXPECT_EQ(Caption("lblRemain"), "Remain 99");

    // The square's upper half now lies in row 23, columns 9 and 10.
    DropLongInColumn(9);
    DropLongInColumn(10);
    for (int column = 1; column <= 7; ++column)
        DropLongInColumn(column);
    EXPECT_EQ(Caption("lblTotalPoints"), "000010");
    DropLongInColumn(8);
    EXPECT_EQ(Form.Board().LastLines(), 4);
    EXPECT_EQ(Form.Score(), 62);
    EXPECT_EQ(Caption("lblTotalPoints"), "000062");
    EXPECT_EQ(Caption("lblLines"), "Lines 5");
    EXPECT_EQ(Caption("lblRemain"), "Remain 95");
}

// The player watches the piece fall: every row of a hard drop is on screen before its sleep.
TEST_F(PlayTest, HardDropShowsEachRowBeforeItsSleep) {
    ASSERT_TRUE(ShowExposed(Form));
    BeginGame(tsLong);
    Fallback = tsLong;
    QWidget* playfield = Find<QWidget>("Image1");
    std::vector<std::string> shown;
    Form.SetSleep([&](int AMilliseconds) {
        Sleeps.push_back(AMilliseconds);
        shown.push_back(ColumnOnScreen(*playfield, Form.Board(), 5));
    });
    // Longs pile up in column 5, each falling four rows less than the one before.
    for (const int fall : {20, 16, 12, 8}) {
        SCOPED_TRACE(testing::Message() << "a fall of " << fall << " rows");
        Sleeps.clear();
        shown.clear();
        Form.acDownExecute();
        EXPECT_EQ(Sleeps, std::vector<int>(static_cast<std::size_t>(fall), 50));
        std::vector<std::string> expected;
        for (int top = 1; top <= fall; ++top)
            expected.push_back(LongAboveStack(top, fall + 4));
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(Form.Board().State(), bsPlaying) << "a stack up to row 8 goes on";
    EXPECT_TRUE(Timer()->isActive());
}

TEST_F(PlayTest, PieceThatCannotFallLandsAtOnceWithoutSleeping) {
    BeginGame(tsLong);
    Fallback = tsLong;
    for (int i = 0; i < 5; ++i)
        DropLongInColumn(5); // rows 4..23 of column 5
    Form.acBeginGameExecute();
    for (int i = 0; i < 5; ++i)
        DropLongInColumn(5);
    // The board is over: the last Long stands in rows 4..7 and cannot fall.
    Sleeps.clear();
    Form.acDownExecute();
    EXPECT_TRUE(Sleeps.empty());
}

TEST_F(PlayTest, TimerTickMovesOrLands) {
    BeginGame(tsLong, {tsSquare});
    for (int row = 1; row <= 20; ++row) {
        Form.dropPieceTimerTimer();
        EXPECT_EQ(Piece(), LongAt(5, row));
    }
    Form.dropPieceTimerTimer(); // cannot fall: lands, and the next piece starts at the top
    EXPECT_EQ(Form.Board().Grid(23, 5), 1);
    EXPECT_EQ(Piece(), LongAt(5, 0));
    Form.dropPieceTimerTimer();
    Form.acDownExecute();
    EXPECT_EQ(Piece(), Placed(tsSquare, 5, 0));
}

TEST_F(PlayTest, MovesAndTurnsAreRefusedAtTheWalls) {
    BeginGame(tsLong);
    for (int i = 0; i < 10; ++i)
        Form.acLeftExecute();
    EXPECT_EQ(Piece(), LongAt(1, 0));
    for (int i = 0; i < 12; ++i)
        Form.acRigthExecute();
    EXPECT_EQ(Piece(), LongAt(10, 0));
    Form.acCounterClockExecute(); // would lie in columns 10..13
    EXPECT_EQ(Piece(), LongAt(10, 0));
    Form.acClockWiseExecute(); // lies in columns 7..10
    EXPECT_EQ(Piece()[3], (TBoardPoint{7, 3}));
}

TEST_F(PlayTest, RotateButtonFollowsTheRadioButtons) {
    BeginGame(tsLong);
    Button("Button1")->click();
    EXPECT_EQ(Piece()[3], (TBoardPoint{2, 3})) << "ClockWise lays it left of the pivot";
    Form.acCounterClockExecute();
    Find<QRadioButton>("rbCounter")->click();
    Button("Button1")->click();
    EXPECT_EQ(Piece()[3], (TBoardPoint{8, 3})) << "Counter ClockWise lays it right";
}

TEST_F(PlayTest, LevelRisesAtAHundredLinesWithItsBonusOneLandingLate) {
    BeginGame(tsLong);
    Fallback = tsLong;
    for (int clear = 1; clear < 25; ++clear)
        ClearFourLines();
    EXPECT_EQ(Caption("lblRemain"), "Remain 4");
    ClearFourLines();
    EXPECT_EQ(Form.Board().Lines(), 100);
    EXPECT_EQ(Caption("lblTotalPoints"), "001300") << "the bonus shows from the next landing";
    EXPECT_EQ(Form.Score(), 1400);
    EXPECT_EQ(Caption("lblRemain"), "Remain 0");
    EXPECT_EQ(Caption("lblLevel"), "Level 2");
    EXPECT_EQ(Combo("cmbLevel")->currentIndex(), 1);
    EXPECT_EQ(Form.Level(), 2);
    EXPECT_EQ(Timer()->interval(), 450) << "a level reached by play runs one step faster";

    DropLongInColumn(1);
    EXPECT_EQ(Caption("lblTotalPoints"), "001400");
    EXPECT_EQ(Caption("lblRemain"), "Remain 100");
}

TEST_F(PlayTest, PickedLevelSetsSpeedAndLabelButNotTheMultiplier) {
    BeginGame(tsLong);
    Fallback = tsLong;
    QComboBox* levels = Combo("cmbLevel");
    struct Case {
        int Index;
        int Interval;
        const char* Label;
    };
    const Case cases[] = {
        {1, 500, "Level 2"}, {4, 350, "Level 5"}, {9, 185, "Level 10"}, {0, 750, "Level 1"}};
    for (const Case& c : cases) {
        QSignalSpy picked(levels, &QComboBox::activated);
        levels->setCurrentIndex(c.Index == 0 ? 1 : c.Index - 1);
        QTest::keyClick(levels, c.Index == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(picked.count(), 1);
        EXPECT_EQ(Timer()->interval(), c.Interval) << c.Label;
        EXPECT_EQ(Caption("lblLevel"), c.Label);
    }
    QTest::keyClick(levels, Qt::Key_End);
    ClearFourLines();
    EXPECT_EQ(Form.Score(), 52) << "the multiplier stays at 1";
    EXPECT_EQ(Caption("lblRemain"), "Remain 996");
    Form.acBeginGameExecute();
    EXPECT_EQ(levels->currentIndex(), 0);
    EXPECT_EQ(Timer()->interval(), 750);
    EXPECT_EQ(Caption("lblLevel"), "Level 1");
}

TEST_F(PlayTest, LevelPickedBelowTheLinesClearedRisesAtEveryLanding) {
    BeginGame(tsLong);
    Fallback = tsLong;
    for (int clear = 0; clear < 50; ++clear) // 200 lines
        ClearFourLines();
    ASSERT_EQ(Form.Level(), 3);
    QComboBox* levels = Combo("cmbLevel");
    QTest::keyClick(levels, Qt::Key_Home);
    ASSERT_EQ(Caption("lblLevel"), "Level 1");
    const std::int32_t before = Form.Score();
    DropLongInColumn(1);
    EXPECT_EQ(Form.Level(), 4);
    EXPECT_EQ(Form.Score(), before + 300);
    EXPECT_EQ(Caption("lblLevel"), "Level 2");
    DropLongInColumn(2);
    EXPECT_EQ(Form.Level(), 5);
    EXPECT_EQ(Caption("lblLevel"), "Level 3");
    DropLongInColumn(3);
    EXPECT_EQ(Form.Level(), 5) << "the threshold has passed the lines cleared";
}

TEST_F(PlayTest, PauseAndResumeByActionAndButtons) {
    struct Step {
        const char* What;
        std::function<void(TfrmStakor&)> Run;
        bool Running;
    };
    QPushButton* start = Button("btnStart");
    QPushButton* stop = Button("btnStop");
    const Step steps[] = {
        {"Pause resumes a game not begun", [](TfrmStakor& f) { f.acStartStopExecute(); }, true},
        {"Pause pauses", [](TfrmStakor& f) { f.acStartStopExecute(); }, false},
        {"Start resumes", [start](TfrmStakor&) { start->click(); }, true},
        {"Stop pauses", [stop](TfrmStakor&) { stop->click(); }, false},
        {"Begin game while paused starts", [](TfrmStakor& f) { f.acBeginGameExecute(); }, true},
        {"Begin game while running runs on", [](TfrmStakor& f) { f.acBeginGameExecute(); }, true},
    };
    for (const Step& step : steps) {
        step.Run(Form);
        EXPECT_EQ(Timer()->isActive(), step.Running) << step.What;
        EXPECT_EQ(start->isEnabled(), !step.Running) << step.What;
        EXPECT_EQ(stop->isEnabled(), step.Running) << step.What;
    }
}

TEST_F(PlayTest, NoTimerRunsWhileTheGameIsNotBegunOrPaused) {
    const auto anyTimerActive = [this] {
        const QList<QTimer*> timers = Form.findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(),
                           [](const QTimer* ATimer) { return ATimer->isActive(); });
    };
    Form.show();
    EXPECT_FALSE(anyTimerActive()) << "not begun";
    BeginGame(tsLong);
    EXPECT_TRUE(anyTimerActive());
    Form.acStartStopExecute();
    EXPECT_FALSE(anyTimerActive()) << "paused";
}

TEST_F(PlayTest, HardDropWhilePausedLeavesTheTimerRunningAndTheButtonsAlone) {
    BeginGame(tsLong);
    Button("btnStop")->click();
    Form.acDownExecute();
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_TRUE(Button("btnStart")->isEnabled());
    EXPECT_FALSE(Button("btnStop")->isEnabled());
}

TEST_F(PlayTest, GameStartedWithoutBeginGameScoresNothing) {
    Fallback = tsLong;
    Combo("cmbPieces")->setCurrentIndex(tsLong);
    Button("btnStart")->click();
    EXPECT_TRUE(Timer()->isActive());
    Form.acDownExecute(); // the start-up triangle
    ClearFourLines();
    EXPECT_EQ(Form.Board().Lines(), 4);
    EXPECT_EQ(Form.Score(), 0);
    EXPECT_EQ(Caption("lblTotalPoints"), "000000");
}

TEST_F(PlayTest, GameOverStopsTheGameAndKeepsTheLastPieceAndPreview) {
    BeginGame(tsLong, {tsSquare});
    Fallback = tsSquare;
    Form.acDownExecute();
    Combo("cmbPieces")->setCurrentIndex(tsLong);
    Find<QCheckBox>("cbRandom")->click(); // off: Longs from now on
    for (int i = 0; i < 3; ++i)
        Form.acDownExecute();
    EXPECT_EQ(Form.Board().State(), bsPlaying) << "a stack reaching row 8 goes on";
    const TToken::TCells preview = Form.NextToken().Cells();
    Form.acDownExecute(); // the stack reaches row 4
    EXPECT_EQ(Form.Board().State(), bsGameOver);
    EXPECT_TRUE(Find<TPanel>("Panel2")->isVisibleTo(&Form));
    EXPECT_FALSE(Find<TPanel>("Panel1")->isEnabled());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Piece(), LongAt(5, 4)) << "no new piece";
    EXPECT_EQ(Form.NextToken().Cells(), preview);
    EXPECT_FALSE(Button("btnStart")->isEnabledTo(Find<QWidget>("Panel1")));
    EXPECT_TRUE(Button("btnStop")->isEnabledTo(Find<QWidget>("Panel1")))
        << "the Start and Stop buttons keep their states";
}

TEST_F(PlayTest, OperationsAfterGameOver) {
    BeginGame(tsLong);
    Fallback = tsLong;
    for (int i = 0; i < 5; ++i)
        DropLongInColumn(5);
    ASSERT_EQ(Form.Board().State(), bsGameOver);

    Form.acStartStopExecute();
    EXPECT_TRUE(Timer()->isActive());
    Form.dropPieceTimerTimer();
    EXPECT_FALSE(Timer()->isActive()) << "the tick lands the piece again and ends the game again";
    Form.acDownExecute();
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Form.Board().State(), bsGameOver);
    EXPECT_EQ(Piece(), LongAt(5, 4));
    Form.acLeftExecute();
    EXPECT_EQ(Piece(), LongAt(4, 4)) << "moves are not blocked";

    Form.acBeginGameExecute();
    EXPECT_EQ(Form.Board().State(), bsPlaying);
    EXPECT_FALSE(Find<TPanel>("Panel2")->isVisibleTo(&Form));
    EXPECT_TRUE(Find<TPanel>("Panel1")->isEnabled());
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Caption("lblLines"), "Lines 0");
}

TEST_F(PlayTest, RandomSwitchDecidesTheNextShape) {
    BeginGame(tsLong, {tsSShape, tsLShape});
    Form.acDownExecute();
    EXPECT_EQ(Combo("cmbPieces")->currentIndex(), tsSShape);
    EXPECT_EQ(Form.NextToken().Cells(), Placed(tsSShape, 2, 2));
    Form.acDownExecute();
    EXPECT_EQ(Piece(), Placed(tsSShape, 5, 0));
    EXPECT_EQ(Ranges, (std::vector<int>{7, 7}));

    QCheckBox* random = Find<QCheckBox>("cbRandom");
    random->click();
    EXPECT_TRUE(Combo("cmbPieces")->isEnabled());
    Combo("cmbPieces")->setCurrentIndex(tsTriangle);
    for (int i = 0; i < 3; ++i) {
        Form.acDownExecute();
        EXPECT_EQ(Piece(), Placed(tsTriangle, 5, 0));
    }
    EXPECT_EQ(Ranges.size(), 2u) << "nothing is drawn while Random is off";
    random->click();
    EXPECT_FALSE(Combo("cmbPieces")->isEnabled());
}
