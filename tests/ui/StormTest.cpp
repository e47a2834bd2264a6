#include "GameFixture.h"

#include "uAbout.h"

#include <QApplication>
#include <QTest>

#include <array>
#include <random>
#include <set>

namespace {

constexpr int Inputs = 20000;

QString Score(std::int32_t AScore) {
    return QString::asprintf("%.6d", AScore);
}

} // namespace

// Random keys, clicks and picks into the real windows, with the game's invariants checked after
// every one of them.
class StormTest : public GameFixture {
protected:
    void SetUp() override {
        Form.SetAboutForm(&About);
        Form.SetRandom([this](int ARange) {
            return std::uniform_int_distribution<int>(0, ARange - 1)(Generator);
        });
        ShowForm();
    }

    void ShowForm() { ASSERT_TRUE(ShowActive(Form)); }

    // With no window active, a key goes to the main window.
    void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        if (KeyboardHasATarget())
            Press(AKey, AModifiers);
        else
            QTest::keyClick(&Form, AKey, AModifiers);
    }

    int Pick(int ACount) { return std::uniform_int_distribution<int>(0, ACount - 1)(Generator); }
    template <typename T, std::size_t N> T PickFrom(const std::array<T, N>& AItems) {
        return AItems[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
    }

    // Begin game is rare and Escape common, so that most games run on to their end instead of
    // starting afresh or waiting in a menu.
    void RandomInput() {
        const int choice = Pick(1000);
        if (choice < 430)
            CommandKey();
        else if (choice < 500)
            FormKey();
        else if (choice < 560)
            Key(Qt::Key_Escape);
        else if (choice < 580)
            QuitOrMenuKey();
        else if (choice < 590)
            ClickBeginGame();
        else if (choice < 650)
            LevelKey();
        else if (choice < 710)
            QTest::keyClick(Find<QCheckBox>("cbRandom"), Qt::Key_Space);
        else if (choice < 770)
            OpenOrCloseAbout();
        else if (DropTimer->isActive())
            Form.dropPieceTimerTimer();
    }

    void CommandKey() {
        static constexpr std::array<Qt::Key, 6> keys{Qt::Key_Z, Qt::Key_X, Qt::Key_H,
                                                     Qt::Key_F, Qt::Key_G, Qt::Key_P};
        static constexpr std::array<Qt::KeyboardModifiers::enum_type, 4> modifiers{
            Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
        // One draw a statement: the order of a call's arguments differs between compilers.
        const bool modified = Pick(4) == 0;
        const Qt::KeyboardModifiers modifier = modified ? PickFrom(modifiers) : Qt::NoModifier;
        Key(PickFrom(keys), modifier);
    }

    void FormKey() {
        static constexpr std::array<Qt::Key, 4> keys{Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return,
                                                     Qt::Key_Escape};
        Key(PickFrom(keys));
    }

    void QuitOrMenuKey() {
        if (Pick(20) == 0) {
            Key(Qt::Key_Q, Qt::ControlModifier);
            if (!Form.isVisible())
                ShowForm();
        } else {
            Key(Pick(2) == 0 ? Qt::Key_G : Qt::Key_H, Qt::AltModifier);
        }
    }

    void ClickBeginGame() {
        if (Button("Button6")->isVisible())
            QTest::mouseClick(Button("Button6"), Qt::LeftButton);
    }

    void LevelKey() {
        static constexpr std::array<Qt::Key, 4> keys{Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
                                                     Qt::Key_End};
        QTest::keyClick(Levels, PickFrom(keys));
    }

    void OpenOrCloseAbout() {
        if (Pick(2) == 0)
            Action("About2")->trigger();
        else if (About.isVisible())
            QTest::keyClick(&About, Qt::Key_Escape);
    }

    void ExpectSound(int AInput) {
        const TBoard& board = Form.Board();
        for (int row = 0; row < TBoard::RowCount; ++row) {
            for (int column = 0; column < TBoard::ColumnCount; ++column) {
                const std::int32_t cell = board.Grid(row, column);
                const bool edge =
                    column == 0 || column == TBoard::RightWall || row == TBoard::FloorRow;
                ASSERT_TRUE(edge ? cell == 1 : cell == 0 || cell == 1)
                    << "input " << AInput << ": cell " << row << ", " << column;
            }
        }
        for (const TBoardPoint& cell : Piece()) {
            ASSERT_TRUE(cell.X >= 0 && cell.X < TBoard::ColumnCount && cell.Y >= 0 &&
                        cell.Y < TBoard::RowCount)
                << "input " << AInput;
        }
        ASSERT_EQ(Panel2->isVisibleTo(&Form), board.State() == bsGameOver) << "input " << AInput;

        // The score label changes only at landings, where it shows the score without the bonus
        // of a level reached at that landing.
        const QString shown = TotalPoints->text();
        if (shown != ShownScore) {
            ASSERT_TRUE(shown == Score(Form.Score()) ||
                        shown == Score(Form.Score() - (Form.Level() - 1) * 100))
                << "input " << AInput << ": " << shown.toStdString();
            ShownScore = shown;
        }
        const QString lines = LinesLabel->text();
        if (lines != QLatin1String("Lines")) {
            ASSERT_EQ(lines, QStringLiteral("Lines %1").arg(board.Lines())) << "input " << AInput;
        }
        ASSERT_EQ(LevelLabel->text(), QStringLiteral("Level %1").arg(Levels->currentIndex() + 1));
    }

    TfrmAbout About;
    QWidget* Panel2 = Find<QWidget>("Panel2");
    QLabel* TotalPoints = Label("lblTotalPoints");
    QLabel* LinesLabel = Label("lblLines");
    QLabel* LevelLabel = Label("lblLevel");
    QComboBox* Levels = Combo("cmbLevel");
    QTimer* DropTimer = Timer();
    std::mt19937 Generator{20261215};
    QString ShownScore = QStringLiteral("000000");
};

TEST_F(StormTest, RandomInputsInEveryStateKeepTheGameSound) {
    enum TGameState { gsStopped, gsRunning, gsOver };
    std::set<TGameState> visited;
    for (int input = 0; input < Inputs; ++input) {
        RandomInput();
        ASSERT_NO_FATAL_FAILURE(ExpectSound(input));
        visited.insert(Form.Board().State() == bsGameOver ? gsOver
                       : DropTimer->isActive()            ? gsRunning
                                                          : gsStopped);
    }
    EXPECT_EQ(visited.size(), 3u) << "the storm reached running, stopped and over";
    EXPECT_GT(Sleeps.size(), 0u);
}
