#include "Pixels.h"
#include "PlayfieldGeometry.h"
#include "WindowKit.h"
#include "uAbout.h"
#include "uGame.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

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
    ASSERT_TRUE(ShowExposed(Game));
    ASSERT_TRUE(QTest::qWaitFor([&paints] { return paints.Count > 0; }, ShortLimitMs()))
        << "playfield painted";
    ASSERT_TRUE(ShowActive(Game));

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
    EXPECT_EQ(FilledCells(), 4);
    for (const TBoardPoint& cell : piece) {
        const std::int32_t row = cell.Y + fall;
        SCOPED_TRACE(testing::Message() << "cell at column " << cell.X << ", row " << row);
        EXPECT_NE(Game.Board().Grid(row, cell.X), 0) << "dropped to the floor";
        const QPoint centre = CellCentre(Game.Board(), {cell.X, row});
        EXPECT_EQ(pixels.At(centre.x(), centre.y()), Cell) << "painted";
    }

    Press(Qt::Key_H, Qt::AltModifier);
    Press(Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&About, ShortLimitMs()));
    ASSERT_TRUE(ShowActive(About));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(About.isVisible());

    ASSERT_TRUE(ShowActive(Game));
    QTimer::singleShot(0, &Game, [] { Press(Qt::Key_Q, Qt::ControlModifier); });
    // Only reached when Ctrl+Q leaves the program running.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(Game.isVisible());
}
