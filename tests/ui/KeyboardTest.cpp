#include "GameFixture.h"

#include "uAbout.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// The Long that starts upright at the top turns about its lowest cell, (5, 3).
const TToken::TCells LongTurnedClockwise{{{5, 3}, {4, 3}, {3, 3}, {2, 3}}};
const TToken::TCells LongTurnedClockwiseTwice{{{5, 3}, {5, 4}, {5, 5}, {5, 6}}};
const TToken::TCells LongTurnedClockwiseThrice{{{5, 3}, {6, 3}, {7, 3}, {8, 3}}};

} // namespace

// The window shown and active, as a player has it.
class KeyboardTest : public GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(ShowActive(Form)); }

    QWidget* Focused() { return QApplication::focusWidget(); }
};

struct CommandKey {
    Qt::Key Key;
    const char* Command;
};

const CommandKey PieceKeys[] = {
    {Qt::Key_Z, "turn clockwise"}, {Qt::Key_X, "turn counter-clockwise"},
    {Qt::Key_H, "move right"},     {Qt::Key_F, "move left"},
    {Qt::Key_G, "drop"},
};

TEST_F(KeyboardTest, FocusStartsOnTheRotateButtonWhichSpaceAndEnterPress) {
    EXPECT_EQ(Focused(), Button("Button1"));
    BeginGame(tsLong);
    ASSERT_EQ(Focused(), Button("Button1")) << "beginning a game leaves the focus alone";
    Press(Qt::Key_Space);
    EXPECT_EQ(Piece(), LongTurnedClockwise);
    Press(Qt::Key_Return);
    EXPECT_EQ(Piece(), LongTurnedClockwiseTwice);
}

struct TBeginning {
    const char* Name;
    std::function<void(TfrmStakor&)> Begin;
};

void PrintTo(const TBeginning& ABeginning, std::ostream* AStream) {
    *AStream << ABeginning.Name;
}

QPushButton* BeginGameButton(TfrmStakor& AForm) {
    return AForm.findChild<QPushButton*>(QStringLiteral("Button6"));
}

class BeginGameTest : public KeyboardTest, public testing::WithParamInterface<TBeginning> {};

// The keys that press a focused button turn the piece during play, as the covered Rotate has the
// focus; on Begin game they would throw the game away.
TEST_P(BeginGameTest, LeavesTheFocusWithRotate) {
    Fallback = tsLong;
    Combo("cmbPieces")->setCurrentIndex(tsLong);
    ASSERT_NO_FATAL_FAILURE(GetParam().Begin(Form));
    ASSERT_EQ(Form.Board().State(), bsPlaying);
    EXPECT_TRUE(Timer()->isActive()) << "a game began";
    EXPECT_EQ(Focused(), Button("Button1"));
    Press(Qt::Key_G);
    const TToken::TCells landed = Placed(tsLong, 5, 20);
    const TToken::TCells turns[] = {LongTurnedClockwise, LongTurnedClockwiseTwice,
                                    LongTurnedClockwiseThrice};
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(QKeySequence(keys[i].first).toString().toStdString());
        Press(keys[i].first, keys[i].second);
        EXPECT_EQ(Piece(), turns[i]);
        for (const TBoardPoint& cell : landed)
            EXPECT_EQ(Form.Board().Grid(cell.Y, cell.X), 1) << "the board is kept";
        EXPECT_EQ(Focused(), Button("Button1"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , BeginGameTest,
    testing::Values(TBeginning{"ClickAtStartUp",
                               [](TfrmStakor& AForm) {
                                   QSignalSpy moves(qApp, &QApplication::focusChanged);
                                   QTest::mouseClick(BeginGameButton(AForm), Qt::LeftButton);
                                   EXPECT_EQ(moves.count(), 0) << "the click took the keyboard";
                               }},
                    // Game over has sent the focus to Begin game, which Space presses.
                    TBeginning{"SpaceAfterGameOver",
                               [](TfrmStakor& AForm) {
                                   AForm.acBeginGameExecute();
                                   while (AForm.Board().State() != bsGameOver)
                                       Press(Qt::Key_G);
                                   ASSERT_EQ(QApplication::focusWidget(), BeginGameButton(AForm));
                                   Press(Qt::Key_Space);
                               }}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(KeyboardTest, TabWalksTheCoveredControlsThenTheVisibleOnes) {
    const char* const order[] = {"rbClockWise", "Button3", "Button4", "Button5",  "cbDebugMode",
                                 "btnStart",    "btnStop", "Button2", "cmbLevel", "cbRandom",
                                 "Button6",     "Memo1",   "Memo2",   "Button1"};
    for (const char* name : order) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), Find<QWidget>(name)) << name;
    }
}

TEST_F(KeyboardTest, CommandKeysActWhereverTheFocusIs) {
    BeginGame(tsLong);
    Fallback = tsLong;
    const char* const holders[] = {"Button1", "Memo1", "Memo2", "cmbLevel", "cbDebugMode"};
    for (const char* holder : holders) {
        Find<QWidget>(holder)->setFocus();
        ASSERT_EQ(Focused(), Find<QWidget>(holder));
        const QString memo = Find<QPlainTextEdit>("Memo1")->toPlainText();
        Form.acBeginGameExecute();
        const TToken::TCells expected[] = {LongTurnedClockwise, Placed(tsLong, 5, 0),
                                           Placed(tsLong, 6, 0), Placed(tsLong, 5, 0)};
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            Press(PieceKeys[i].Key);
            EXPECT_EQ(Piece(), expected[i]) << PieceKeys[i].Command << " from " << holder;
        }
        Sleeps.clear();
        Press(Qt::Key_G);
        EXPECT_FALSE(Sleeps.empty()) << "drop from " << holder;
        EXPECT_EQ(Form.Board().Grid(23, 5), 1) << "drop from " << holder;
        Press(Qt::Key_P);
        EXPECT_FALSE(Timer()->isActive()) << "pause from " << holder;
        Press(Qt::Key_P);
        EXPECT_TRUE(Timer()->isActive()) << "resume from " << holder;
        EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), memo) << "nothing typed";
        EXPECT_EQ(Focused(), Find<QWidget>(holder));
    }
}

TEST_F(KeyboardTest, ModifiersTurnCommandKeysOff) {
    BeginGame(tsSShape);
    const TToken::TCells start = Piece();
    for (const Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        for (const CommandKey& key : PieceKeys) {
            Press(key.Key, modifier);
            EXPECT_EQ(Piece(), start) << key.Command << " with modifier " << modifier;
            // Alt+G opens the Game menu: Esc leaves it, then the menu bar.
            for (int i = 0; i < 2 && (QApplication::activePopupWidget() != nullptr ||
                                      qobject_cast<QMenuBar*>(Focused()) != nullptr);
                 ++i)
                Press(Qt::Key_Escape);
        }
        Press(Qt::Key_P, modifier);
        EXPECT_TRUE(Timer()->isActive()) << "pause with modifier " << modifier;
    }
    EXPECT_TRUE(Sleeps.empty());
}

TEST_F(KeyboardTest, CapsLockDoesNotMatterAndHeldKeysRepeat) {
    BeginGame(tsSShape);
    QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key_H, QStringLiteral("H"), Qt::NoModifier);
    EXPECT_EQ(Piece(), Placed(tsSShape, 6, 0));
    for (int i = 0; i < 3; ++i)
        QTest::simulateEvent(Focused(), true, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"), true);
    QTest::simulateEvent(Focused(), false, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"), false);
    EXPECT_EQ(Piece(), Placed(tsSShape, 3, 0));
}

// The close box is among the About window's tests.
TEST_F(KeyboardTest, QuitEndsTheProgramByKeyAndMenuEvenWithAboutOpen) {
    TfrmAbout about;
    Form.SetAboutForm(&about);
    const std::function<void()> ways[] = {
        [] { Press(Qt::Key_Q, Qt::ControlModifier); },
        [this] { Action("Quit1")->trigger(); },
    };
    for (const auto& quit : ways) {
        ASSERT_TRUE(ShowActive(Form));
        Form.acBeginGameExecute();
        Action("About2")->trigger();
        ASSERT_TRUE(about.isVisible());
        ASSERT_TRUE(ShowActive(Form));
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(1); });
        watchdog.start(ShortLimitMs());
        QTimer::singleShot(0, &Form, quit);
        EXPECT_EQ(QApplication::exec(), 0) << "the event loop ended";
        EXPECT_FALSE(Form.isVisible());
    }
}

TEST_F(KeyboardTest, MenuShowsTheActionsAndTheirShortcuts) {
    struct Item {
        const char* Name;
        QString Text;
        QKeySequence Shortcut;
    };
    const Item items[] = {{"Begingame1", "&Begin game", {}},
                          {"Pause1", "&Pause", QKeySequence(Qt::Key_P)},
                          {"Quit1", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                          {"About2", "&About", {}}};
    for (const Item& item : items) {
        EXPECT_EQ(Action(item.Name)->text(), item.Text) << item.Name;
        EXPECT_EQ(Action(item.Name)->shortcut(), item.Shortcut) << item.Name;
    }
    QMenuBar* bar = Find<QMenuBar>("MainMenu1");
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&Game");
    EXPECT_EQ(bar->actions()[1]->text(), "&Help");
    EXPECT_EQ(Find<QMenu>("Game1")->actions(),
              (QList<QAction*>{Action("Begingame1"), Action("Pause1"), Action("Quit1")}));

    Action("Begingame1")->trigger();
    EXPECT_TRUE(Timer()->isActive());
    Action("Pause1")->trigger();
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Action("Pause1")->text(), "&Pause") << "captions never change";
    Button("Button6")->click();
    EXPECT_TRUE(Timer()->isActive());
}

TEST_F(KeyboardTest, AltGOpensTheGameMenu) {
    Press(Qt::Key_G, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, Find<QMenu>("Game1"));
    QTest::keyClick(popup, Qt::Key_B);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Timer()->isActive()) << "B chose Begin game";
}

TEST_F(KeyboardTest, WholeGameFromStartToGameOverByKeysOnly) {
    Fallback = tsLong;
    Draws = {tsSquare, tsSquare, tsSquare, tsSquare};
    Press(Qt::Key_G, Qt::AltModifier);
    Press(Qt::Key_B);
    ASSERT_TRUE(Timer()->isActive());

    // Two triangles and four squares spread over the bottom, then Longs pile up in the middle.
    for (const char* keys : {"FFFFG", "HHG", "FFG", "G", "HHHHG", "HHHG"})
        Type(keys);
    int drops = 0;
    while (!Find<TPanel>("Panel2")->isVisible() && drops++ < 20)
        Press(Qt::Key_G);
    EXPECT_TRUE(Find<TPanel>("Panel2")->isVisible());
    EXPECT_EQ(Form.Board().State(), bsGameOver);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_FALSE(Find<TPanel>("Panel1")->isEnabled());
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "Game Over");
    // Sized to its text as it is shown, as the labels shown from the start are.
    EXPECT_EQ(Find<QLabel>("Label3")->size(), Find<QLabel>("Label3")->sizeHint());
}
