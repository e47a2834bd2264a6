#include "WindowKit.h"
#include "XcbKit.h"
#include "uAbout.h"
#include "uDestroyedWindows.h"
#include "uGame.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

namespace {

// A second client of the X server, as xdotool or a window manager would be: it finds windows
// and destroys them behind the game's back.
class TOtherClient {
public:
    TOtherClient()
        : FConnection(xcb_connect(nullptr, nullptr)) {}
    ~TOtherClient() { xcb_disconnect(FConnection); }
    TOtherClient(const TOtherClient&) = delete;
    TOtherClient& operator=(const TOtherClient&) = delete;

    bool Connected() const { return xcb_connection_has_error(FConnection) == 0; }

    bool Viewable(xcb_window_t AWindow) { return ::Viewable(FConnection, AWindow); }

    void Destroy(xcb_window_t AWindow) {
        xcb_destroy_window(FConnection, AWindow);
        xcb_flush(FConnection);
    }

    // The game shows one window at start-up.
    xcb_window_t ShownWindowOf(qint64 APid) { return ::ShownWindowOf(FConnection, APid); }

private:
    xcb_connection_t* FConnection;
};

} // namespace

// The game's windows on X11, where any client may destroy any window.
class DestroyedWindowTest : public testing::Test {
protected:
    DestroyedWindowTest() {
        QCoreApplication::instance()->installNativeEventFilter(&Destroyed);
        Game.SetAboutForm(&About);
    }

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "only X11 lets a client destroy another's window";
        ASSERT_TRUE(Other.Connected());
    }

    QAction& Action(const char* AName) { return *Game.findChild<QAction*>(QLatin1String(AName)); }
    QTimer& DropTimer() { return *Game.findChild<QTimer*>(QStringLiteral("dropPieceTimer")); }

    TOtherClient Other;
    TDestroyedWindows Destroyed;
    TfrmStakor Game;
    TfrmAbout About;
};

TEST_F(DestroyedWindowTest, AboutWindowDestroyedGivesTheKeysBackAndShowsAgain) {
    ASSERT_TRUE(ShowActive(Game));
    Action("acBeginGame").trigger();
    Action("About2").trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&About, ShortLimitMs()));

    Other.Destroy(static_cast<xcb_window_t>(About.windowHandle()->winId()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !About.isVisible(); }, ShortLimitMs())) << "closed";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Game.isActiveWindow(); }, ShortLimitMs()))
        << "main window active";
    EXPECT_TRUE(DropTimer().isActive()) << "the game goes on";
    const std::int32_t column = Game.Board().Token().Cells()[0].X;
    Press(Qt::Key_F);
    EXPECT_EQ(Game.Board().Token().Cells()[0].X, column - 1) << "F moved the piece";

    Action("About2").trigger();
    const auto window = static_cast<xcb_window_t>(About.windowHandle()->winId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Other.Viewable(window); }, ShortLimitMs()))
        << "shown again, in a window of its own";
    EXPECT_TRUE(QTest::qWaitForWindowActive(&About, ShortLimitMs()));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(About.isVisible());
}

// The game as a player starts it, its window destroyed by another client.
TEST_F(DestroyedWindowTest, MainWindowDestroyedEndsTheGame) {
    QProcess game;
    // The tests' own platform comes from their command line; their environment names another.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(STAKOR_PROGRAM), {});
    ASSERT_TRUE(game.waitForStarted(LongLimitMs()));
    xcb_window_t window = XCB_WINDOW_NONE;
    const bool shown = QTest::qWaitFor(
        [&] { return (window = Other.ShownWindowOf(game.processId())) != XCB_WINDOW_NONE; },
        LongLimitMs());
    if (!shown) {
        game.kill();
        game.waitForFinished(LongLimitMs());
        FAIL() << "the game's window did not show";
    }

    Other.Destroy(window);
    if (!game.waitForFinished(LongLimitMs())) {
        game.kill();
        game.waitForFinished(LongLimitMs());
        FAIL() << "the game lives on without its window";
    }
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}
