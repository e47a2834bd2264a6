#include "Patience.h"
#include "uAbout.h"
#include "uGame.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// How far the middle of the window, frame and title bar included, lies from the middle of the
// screen, along the axis where it lies farther.
double OffCentre(const QWidget& AWindow) {
    const QRectF frame = AWindow.frameGeometry();
    const QRectF screen = AWindow.screen()->availableGeometry();
    const QPointF offset = frame.center() - screen.center();
    return std::max(std::abs(offset.x()), std::abs(offset.y()));
}

bool Framed(const QWidget& AWindow) {
    return AWindow.frameGeometry() != AWindow.geometry();
}

// Waits for the window manager to frame the window and for the window to be where the
// condition wants it; the window manager reports the frame and the place in several steps.
template <typename TCondition> bool Settles(QWidget& AWindow, TCondition ACondition) {
    return QTest::qWaitForWindowExposed(&AWindow, LongLimitMs()) &&
           QTest::qWaitFor([&] { return Framed(AWindow) && ACondition(); }, LongLimitMs());
}

bool SettlesCentred(QWidget& AWindow) {
    return Settles(AWindow, [&AWindow] { return OffCentre(AWindow) <= 1.0; });
}

} // namespace

// Both windows as the program creates them, under a window manager that frames them.
class PlacementTest : public testing::Test {
protected:
    void SetUp() override {
        Game.SetAboutForm(&About);
        Game.show();
    }

    void OpenAbout() { Game.findChild<QAction*>(QStringLiteral("About2"))->trigger(); }

    TfrmStakor Game;
    TfrmAbout About;
};

TEST_F(PlacementTest, EachWindowFirstShowsWithItsWholeFrameCentred) {
    EXPECT_TRUE(SettlesCentred(Game)) << "main window " << OffCentre(Game) << " px off";
    OpenAbout();
    EXPECT_TRUE(SettlesCentred(About)) << "About window " << OffCentre(About) << " px off";
}

TEST_F(PlacementTest, AboutShowsAgainWhereItWasLeft) {
    OpenAbout();
    ASSERT_TRUE(SettlesCentred(About));
    // The window manager activates a window once it has placed it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&About, LongLimitMs()));
    const QPoint left(40, 30);
    About.move(left);
    ASSERT_TRUE(Settles(About, [this, left] { return About.pos() == left; }));
    About.close();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !About.windowHandle()->isExposed(); }, LongLimitMs()));

    OpenAbout();
    EXPECT_TRUE(Settles(About, [this, left] { return About.pos() == left; }))
        << "shown again at " << About.pos().x() << ", " << About.pos().y();
}

// On a screen smaller than the main window, the window manager's title bar and the game's menu
// bar stay on the screen, where the window can be reached and dragged.
TEST_F(PlacementTest, OnAScreenTooSmallTheTopLeftCornerStaysOnIt) {
    const QRect area = Game.screen()->availableGeometry();
    ASSERT_TRUE(Settles(Game, [] { return true; }));
    if (area.contains(Game.frameGeometry()))
        GTEST_SKIP() << "the screen is large enough for the window";
    EXPECT_TRUE(Settles(Game, [this, &area] {
        return Game.frameGeometry().topLeft() == area.topLeft();
    })) << "framed at " << Game.frameGeometry().x() << ", " << Game.frameGeometry().y();
}
