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

    void ShowForm() {
        Form.show();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    int Pick(int ACount) { return std::uniform_int_distribution<int>(0, ACount - 1)(Generator); }

    QWidget* Target() {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget* focus = QApplication::focusWidget())
            return focus;
        return QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : &Form;
    }

    void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        QTest::keyClick(Target(), AKey, AModifiers);
    }

    void RandomInput() {
        static constexpr std::array<Qt::Key, 6> commandKeys{Qt::Key_Z, Qt::Key_X, Qt::Key_H,
                                                            Qt::Key_F, Qt::Key_G, Qt::Key_P};
        static constexpr std::array<Qt::KeyboardModifiers::enum_type, 4> modifiers{
            Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
        switch (Pick(14)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            // Drawn one statement at a time: compilers order a call's arguments differently.
            const Qt::KeyboardModifiers modifier =
                Pick(4) == 0 ? modifiers[static_cast<std::size_t>(Pick(4))] : Qt::NoModifier;
            Key(commandKeys[static_cast<std::size_t>(Pick(6))], modifier);
            break;
        }
        case 6: {
            static constexpr std::array<Qt::Key, 4> formKeys{Qt::Key_Tab, Qt::Key_Space,
                                                             Qt::Key_Return, Qt::Key_Escape};
            Key(formKeys[static_cast<std::size_t>(Pick(4))]);
            break;
        }
        case 7:
            if (Pick(20) == 0) {
                Key(Qt::Key_Q, Qt::ControlModifier);
                if (!Form.isVisible())
                    ShowForm();
            } else {
                Key(Pick(2) == 0 ? Qt::Key_G : Qt::Key_H, Qt::AltModifier);
            }
            break;
        case 8:
            if (Button("Button6")->isVisible())
                QTest::mouseClick(Button("Button6"), Qt::LeftButton);
            break;
        case 9: {
            static constexpr std::array<Qt::Key, 4> pickKeys{Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
                                                             Qt::Key_End};
            QTest::keyClick(Levels, pickKeys[static_cast<std::size_t>(Pick(4))]);
            break;
        }
        case 10:
            QTest::keyClick(Find<QCheckBox>("cbRandom"), Qt::Key_Space);
            break;
        case 11:
            if (Pick(2) == 0)
                Action("About2")->trigger();
            else if (About.isVisible())
                QTest::keyClick(&About, Qt::Key_Escape);
            break;
        default:
            if (DropTimer->isActive())
                Form.dropPieceTimerTimer();
            break;
        }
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
