#include "Pixels.h"
#include "PlayfieldGeometry.h"
#include "WindowKit.h"
#include "XTestKit.h"
#include "uAbout.h"
#include "uGame.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Where Qt last saw the pointer, and how many presses of a button it has seen.
class TPointerLog : public QObject {
public:
    TPointerLog() { QCoreApplication::instance()->installEventFilter(this); }

    QPointer<QWindow> Window;
    QPoint Position;
    int Presses = 0;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        auto* window = qobject_cast<QWindow*>(AWatched);
        if (window == nullptr)
            return false;
        if (AEvent->type() == QEvent::MouseMove || AEvent->type() == QEvent::Enter) {
            Window = window;
            Position = static_cast<QSinglePointEvent*>(AEvent)->position().toPoint();
        }
        Presses += AEvent->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// The first point of the screen in the middle of a row of pixels of this colour.
std::optional<QPoint> ScreenPointOf(xcb_connection_t* AConnection, qint64 AColour) {
    constexpr int Run = 16;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(AConnection)).data;
    const TReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        AConnection,
        xcb_get_image(AConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, ~0U),
        nullptr));
    if (!image || image->depth != 24)
        return std::nullopt;
    // A screen of depth 24 holds each pixel in 32 bits, blue first.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    for (int y = 0; y < screen->height_in_pixels; ++y) {
        int same = 0;
        for (int x = 0; x < screen->width_in_pixels; ++x) {
            same = (pixels[y * screen->width_in_pixels + x] & 0xFFFFFF) == AColour ? same + 1 : 0;
            if (same == Run)
                return QPoint(x - Run / 2, y);
        }
    }
    return std::nullopt;
}

} // namespace

// The program's two windows on a real display server, played as a player plays them: keys and
// clicks come from the X server's own devices, through the compositor where there is one, each
// held down until the game has answered it.
class SessionTest : public testing::Test {
protected:
    SessionTest()
        : X(xcb_connect(std::getenv("RUN_ON_DISPLAY_X"), nullptr))
        , Keys(std::getenv("RUN_ON_DISPLAY_X")) {
        Game.SetAboutForm(&About);
    }

    QWidget& Playfield() { return *Game.findChild<QWidget*>(QStringLiteral("Image1")); }
    QTimer& DropTimer() { return *Game.findChild<QTimer*>(QStringLiteral("dropPieceTimer")); }
    QMenuBar& Bar() { return *Game.findChild<QMenuBar*>(QStringLiteral("MainMenu1")); }
    QMenu& Menu(const char* AName) { return *Game.findChild<QMenu*>(QLatin1String(AName)); }
    QAction& Item(const char* AName) { return *Game.findChild<QAction*>(QLatin1String(AName)); }

    int FilledCells() const {
        int filled = 0;
        for (int row = 0; row < TBoard::FloorRow; ++row)
            for (int column = 1; column < TBoard::RightWall; ++column)
                filled += Game.Board().Grid(row, column) != 0;
        return filled;
    }

    // Open and on screen: where a compositor grants a menu its grab, it has.
    static bool IsOpen(QMenu& AMenu) {
        return QApplication::activePopupWidget() == &AMenu && AMenu.windowHandle() != nullptr &&
               AMenu.windowHandle()->isExposed();
    }

    // No menu is open, the window has the display server's keyboard, and its focus is on one of
    // its controls.
    bool HasKeys(QWidget& AWindow, const QWidget* AExcept = nullptr) {
        return QTest::qWaitFor(
            [&AWindow, AExcept] {
                const QWidget* focus = QApplication::focusWidget();
                return QApplication::activePopupWidget() == nullptr &&
                       QGuiApplication::focusWindow() == AWindow.windowHandle() &&
                       QApplication::activeWindow() == &AWindow && focus != nullptr &&
                       focus != AExcept && AWindow.isAncestorOf(focus);
            },
            LongLimitMs());
    }
    // The main window has the keys again, and the menu bar has given up the focus.
    bool KeysAreHome() { return HasKeys(Game, &Bar()); }

    // Holds the keys down until the game has answered them, as a player's finger stays down a
    // moment: a Wayland compositor lets a menu take its grab only with the serial of an input
    // still held.
    bool Hold(const std::vector<xcb_keysym_t>& AKeys, const std::function<bool()>& AAnswered) {
        for (const xcb_keysym_t key : AKeys)
            Keys.Down(key);
        const bool answered = QTest::qWaitFor(AAnswered, LongLimitMs());
        for (auto key = AKeys.rbegin(); key != AKeys.rend(); ++key)
            Keys.Up(*key);
        return answered;
    }

    // Weston's X11 backend moves its own pointer by the X pointer's steps, from where it saw the
    // X pointer come into its window, which may have been before weston's pointer could follow.
    // Both stop at the edges of the screen: in a corner they meet, one that no window placed on
    // the screen covers whole.
    void MeetInACorner() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(X.get())).data;
        FakeMotion(X.get(), 0, 0);
        FakeMotion(X.get(), static_cast<std::int16_t>(screen->width_in_pixels - 1),
                   static_cast<std::int16_t>(screen->height_in_pixels - 1));
    }

    // Moves the pointer as a mouse does: into place, then one step on to the point. Qt 6.11 on
    // Wayland can drop the entry into a window that follows a leave from it, but not the step.
    void MoveTo(QPoint AScreen) {
        FakeMotion(X.get(), static_cast<std::int16_t>(AScreen.x() + 1),
                   static_cast<std::int16_t>(AScreen.y()));
        FakeMotion(X.get(), static_cast<std::int16_t>(AScreen.x()),
                   static_cast<std::int16_t>(AScreen.y()));
    }

    // Finds the main window on the screen by its playfield's colour, and where the pointer put
    // there lands in the window: the compositor places windows as it likes and tells no client.
    // The pointer comes from the corner, and so enters the window for the first time.
    bool FindGameOnScreen() {
        std::optional<QPoint> inside;
        if (!QTest::qWaitFor(
                [&] { return (inside = ScreenPointOf(X.get(), Background)).has_value(); },
                LongLimitMs()))
            return false;
        Log.Window = nullptr;
        FakeMotion(X.get(), static_cast<std::int16_t>(inside->x()),
                   static_cast<std::int16_t>(inside->y()));
        if (!QTest::qWaitFor([this] { return Log.Window == Game.windowHandle(); }, LongLimitMs()))
            return false;
        GameOrigin = *inside - Log.Position;
        return true;
    }

    // Moves the pointer to the middle of a rectangle of a widget and waits until Qt sees it in
    // there. A menu lies where Qt asked the compositor to put it, beside the main window.
    bool PointAt(QWidget& AWidget, QRect ARect) {
        const QPoint screen =
            GameOrigin + AWidget.mapToGlobal(ARect.center()) - Game.mapToGlobal(QPoint());
        const QWindow* window = AWidget.window()->windowHandle();
        const QRect inWindow(AWidget.mapTo(AWidget.window(), ARect.topLeft()), ARect.size());
        Log.Window = nullptr;
        MoveTo(screen);
        return QTest::qWaitFor(
            [&] { return Log.Window == window && inWindow.contains(Log.Position); }, LongLimitMs());
    }

    // Clicks the middle of a rectangle of a widget, the button held down until the game has
    // answered the press.
    bool Click(QWidget& AWidget, QRect ARect, const std::function<bool()>& AAnswered) {
        if (!PointAt(AWidget, ARect)) {
            ADD_FAILURE() << "the pointer reached " << AWidget.objectName().toStdString();
            return false;
        }
        FakeButton(X.get(), XCB_BUTTON_PRESS);
        const bool answered = QTest::qWaitFor(AAnswered, LongLimitMs());
        FakeButton(X.get(), XCB_BUTTON_RELEASE);
        return answered;
    }
    bool ClickTitle(QMenu& AMenu) {
        return Click(Bar(), Bar().actionGeometry(AMenu.menuAction()),
                     [&AMenu] { return IsOpen(AMenu); });
    }
    // A menu item acts when the button goes up.
    bool ClickItem(QMenu& AMenu, QAction& AItem) {
        const int presses = Log.Presses;
        return Click(AMenu, AMenu.actionGeometry(&AItem),
                     [this, presses] { return Log.Presses > presses; });
    }

    TConnection X;
    TXKeyboard Keys;
    TPointerLog Log;
    QPoint GameOrigin;
    TfrmStakor Game;
    TfrmAbout About;
};

TEST_F(SessionTest, PlayAFewKeysUseTheMenusAndQuit) {
    ASSERT_TRUE(xcb_connection_has_error(X.get()) == 0 && Keys.Connected())
        << "the display's X server";
    MeetInACorner();
    TPaintCounter paints(Playfield());
    ASSERT_TRUE(ShowExposed(Game));
    ASSERT_TRUE(QTest::qWaitFor([&paints] { return paints.Count > 0; }, ShortLimitMs()))
        << "playfield painted";
    ASSERT_TRUE(KeysAreHome()) << "the main window took the keyboard";
    ASSERT_TRUE(FindGameOnScreen());

    ASSERT_TRUE(Hold({KeyAlt, KeyG}, [this] { return IsOpen(Menu("Game1")); })) << "Alt+G";
    ASSERT_TRUE(Hold({KeyB}, [this] { return DropTimer().isActive(); })) << "Game, Begin game";
    ASSERT_TRUE(KeysAreHome()) << "after Begin game";

    const std::int32_t column = Game.Board().Token().Cells()[0].X;
    ASSERT_TRUE(Hold({KeyH}, [&] { return Game.Board().Token().Cells()[0].X == column + 1; }))
        << "moved right";
    const TToken::TCells piece = Game.Board().Token().Cells();
    ASSERT_TRUE(Hold({KeyG}, [this] { return FilledCells() == 4; })) << "hard drop";
    const auto lowest = [](const TBoardPoint& AFirst, const TBoardPoint& ASecond) {
        return AFirst.Y < ASecond.Y;
    };
    const std::int32_t fall =
        TBoard::FloorRow - 1 - std::max_element(piece.begin(), piece.end(), lowest)->Y;
    const QImage picture = Playfield().grab().toImage();
    const TLogicalPixels pixels(picture);
    for (const TBoardPoint& cell : piece) {
        const std::int32_t row = cell.Y + fall;
        SCOPED_TRACE(testing::Message() << "cell at column " << cell.X << ", row " << row);
        EXPECT_NE(Game.Board().Grid(row, cell.X), 0) << "dropped to the floor";
        const QPoint centre = CellCentre(Game.Board(), {cell.X, row});
        EXPECT_EQ(pixels.At(centre.x(), centre.y()), Cell) << "painted";
    }

    ASSERT_TRUE(Hold({KeyAlt, KeyH}, [this] { return IsOpen(Menu("About1")); })) << "Alt+H";
    ASSERT_TRUE(Hold({KeyA}, [this] { return About.isVisible(); })) << "Help, About";
    ASSERT_TRUE(HasKeys(About)) << "About took the keyboard";
    ASSERT_TRUE(Hold({KeyEscape}, [this] { return !About.isVisible(); })) << "Esc";
    ASSERT_TRUE(KeysAreHome()) << "after About by keys";

    ASSERT_TRUE(ClickTitle(Menu("About1"))) << "a click on Help";
    ASSERT_TRUE(ClickItem(Menu("About1"), Item("About2")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return About.isVisible(); }, LongLimitMs()))
        << "About clicked";
    ASSERT_TRUE(HasKeys(About)) << "About took the keyboard";
    ASSERT_TRUE(Hold({KeyEscape}, [this] { return !About.isVisible(); })) << "Esc";
    ASSERT_TRUE(KeysAreHome()) << "after About by clicks";

    ASSERT_TRUE(ClickTitle(Menu("Game1"))) << "a click on Game";
    ASSERT_TRUE(ClickItem(Menu("Game1"), Item("Pause1")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !DropTimer().isActive(); }, LongLimitMs()))
        << "Pause clicked";
    ASSERT_TRUE(KeysAreHome()) << "after Pause by clicks";
    ASSERT_TRUE(Hold({KeyP}, [this] { return DropTimer().isActive(); })) << "P went on";

    QTimer::singleShot(0, &Game, [this] {
        EXPECT_TRUE(Hold({KeyControl, KeyQ}, [this] { return !Game.isVisible(); })) << "Ctrl+Q";
    });
    // Only reached when Ctrl+Q leaves the program running.
    QTimer::singleShot(LongLimitMs(), qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}
