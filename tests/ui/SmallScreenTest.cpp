#include "Patience.h"
#include "uAbout.h"
#include "uGame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TScreenCase {
    const char* Screen;
    // Whether the main window, menu bar included, fits on it.
    bool Fits;
};

void PrintTo(const TScreenCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Screen;
}

QScreen* Named(const char* AName) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(AName))
            return screen;
    return nullptr;
}

// Shows a window first on the screen and returns where it went, frame included.
QRect FirstShown(QWidget& AWindow, QScreen& AScreen) {
    AWindow.move(AScreen.geometry().topLeft());
    AWindow.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&AWindow, ShortLimitMs()));
    EXPECT_EQ(AWindow.screen(), &AScreen);
    return AWindow.frameGeometry();
}

} // namespace

// Screens smaller than the window, as a small display or a laptop at a scale factor of 2 gives:
// a window that fits is centred; one that does not keeps its top-left corner on the screen,
// since the title bar and the menu bar, with "Begin game" below, are there.
class SmallScreenTest : public testing::TestWithParam<TScreenCase> {};

TEST_P(SmallScreenTest, WindowsOpenWithTheirTopLeftOnTheScreen) {
    QScreen* screen = Named(GetParam().Screen);
    if (screen == nullptr)
        GTEST_SKIP() << "needs -platform offscreen:configfile=SmallScreens.json";
    const QRect area = screen->availableGeometry();
    const auto expectPlaced = [&area](const QRect& AFrame, bool AFits) {
        EXPECT_TRUE(area.contains(AFrame.topLeft())) << AFrame.x() << ", " << AFrame.y();
        EXPECT_EQ(area.contains(AFrame), AFits);
        if (AFits) {
            // The platform adds a frame of two pixels a side that it does not announce.
            EXPECT_LE((AFrame.center() - area.center()).manhattanLength(), 4);
        } else {
            EXPECT_TRUE(AFrame.left() == area.left() || AFrame.top() == area.top());
        }
    };

    TfrmStakor game;
    expectPlaced(FirstShown(game, *screen), GetParam().Fits);
    TfrmAbout about;
    expectPlaced(FirstShown(about, *screen), true);
}

INSTANTIATE_TEST_SUITE_P(, SmallScreenTest,
                         testing::Values(TScreenCase{"Tiny", false},
                                         TScreenCase{"Laptop at 2", false},
                                         TScreenCase{"Roomy", true}),
                         [](const auto& AInfo) {
                             std::string name = AInfo.param.Screen;
                             std::erase(name, ' ');
                             return name;
                         });
