#include "Pixels.h"
#include "uAbout.h"
#include "uGame.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The fill of a landed cell as 0xRRGGBB.
constexpr qint64 Cell = 0x59DBE6;

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& AWidget) { AWidget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        Count += AEvent->type() == QEvent::Paint;
        return QObject::eventFilter(AWatched, AEvent);
    }
};

// A key goes where the keyboard sends it: to an open menu first, else to the focus.
void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), AKey, AModifiers);
}

// The test compositor has no keyboard, so it gives no window the focus; Qt is told instead.
bool Activate(QWidget& AWindow) {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        QApplication::setActiveWindow(&AWindow);
    else
        AWindow.activateWindow();
    return QTest::qWaitFor([&AWindow] { return AWindow.isActiveWindow(); });
}

} // namespace

// The program's two windows on a real display server, driven by keys as a player would.
class SessionTest : public testing::Test {
protected:
    SessionTest() { Game.SetAboutForm(&About); }

    QWidget& Playfield() { return *Game.findChild<QWidget*>(QStringLiteral("Image1")); }
    QTimer& DropTimer() { return *Game.findChild<QTimer*>(QStringLiteral("dropPieceTimer")); }

    int FilledCells() const {
        int filled = 0;
        for (int row = 0; row < TBoard::FloorRow; ++row)
            for (int column = 1; column < TBoard::RightWall; ++column)
                filled += Game.Board().Grid(row, column) != 0;
        return filled;
    }

    TfrmStakor Game;
    TfrmAbout About;
};

TEST_F(SessionTest, PlayAFewKeysOpenAboutAndQuit) {
    TPaintCounter paints(Playfield());
    Game.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Game));
    ASSERT_TRUE(QTest::qWaitFor([&paints] { return paints.Count > 0; })) << "playfield painted";
    ASSERT_TRUE(Activate(Game));

    Press(Qt::Key_G, Qt::AltModifier);
    Press(Qt::Key_B);
    ASSERT_TRUE(DropTimer().isActive()) << "Game, Begin game";
    const std::int32_t column = Game.Board().Token().Cells()[0].X;
    Press(Qt::Key_H);
    TToken::TCells piece = Game.Board().Token().Cells();
    ASSERT_EQ(piece[0].X, column + 1) << "moved right";

    Press(Qt::Key_G);
    const auto lowest = [](const TBoardPoint& AFirst, const TBoardPoint& ASecond) {
        return AFirst.Y < ASecond.Y;
    };
    const std::int32_t fall =
        TBoard::FloorRow - 1 - std::max_element(piece.begin(), piece.end(), lowest)->Y;
    const QImage picture = Playfield().grab().toImage();
    const TLogicalPixels pixels(picture);
    const TToken& token = Game.Board().Token();
    EXPECT_EQ(FilledCells(), 4);
    for (const TBoardPoint& cell : piece) {
        const std::int32_t row = cell.Y + fall;
        SCOPED_TRACE(testing::Message() << "cell at column " << cell.X << ", row " << row);
        EXPECT_NE(Game.Board().Grid(row, cell.X), 0) << "dropped to the floor";
        EXPECT_EQ(pixels.At((cell.X - 1) * token.CellWidth() + token.CellWidth() / 2,
                            (row - 1) * token.CellHeight() + token.CellHeight() / 2),
                  Cell)
            << "painted";
    }

    Press(Qt::Key_H, Qt::AltModifier);
    Press(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&About));
    ASSERT_TRUE(Activate(About));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(About.isVisible());

    ASSERT_TRUE(Activate(Game));
    QTimer::singleShot(0, &Game, [] { Press(Qt::Key_Q, Qt::ControlModifier); });
    // Only reached when Ctrl+Q leaves the program running.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(Game.isVisible());
}
