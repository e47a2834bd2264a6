#include "StartedGame.h"
#include "XcbKit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <ostream>

namespace {

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// What the X server shows, in device pixels: the screen, and the window with the frame the
// window manager put round it.
struct TShown {
    QRect Screen;
    QRect Frame;
    bool Framed = false;
};

std::ostream& operator<<(std::ostream& AStream, const TShown& AShown) {
    return AStream << "frame at " << AShown.Frame.x() << ", " << AShown.Frame.y() << ", "
                   << AShown.Frame.width() << " x " << AShown.Frame.height() << " on "
                   << AShown.Screen.width() << " x " << AShown.Screen.height();
}

TShown Shown(const QWidget& AWindow) {
    xcb_connection_t* connection = Connection();
    const auto window = static_cast<xcb_window_t>(AWindow.winId());
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const TReply<xcb_get_geometry_reply_t> root(xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, Root(connection)), nullptr));
    const TReply<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, Root(connection), 0, 0),
        nullptr));
    const TReply<xcb_get_property_reply_t> extents(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_FRAME_EXTENTS"),
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!geometry || !root || !corner)
        return {};
    QMargins frame;
    const bool framed = extents && extents->format == 32 && extents->value_len == 4;
    if (framed) {
        const auto* sides =
            static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
        frame = QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                         static_cast<int>(sides[1]), static_cast<int>(sides[3]));
    }
    const QRect client(corner->dst_x, corner->dst_y, geometry->width, geometry->height);
    return {QRect(0, 0, root->width, root->height), client.marginsAdded(frame), framed};
}

bool WindowManagerRuns() {
    xcb_connection_t* connection = Connection();
    const TReply<xcb_get_property_reply_t> check(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, Root(connection),
                         Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return check && check->value_len == 1;
}

// Along one axis: centred, within the half pixel an odd free space leaves, where the frame fits;
// at the screen's start where it does not.
bool Placed(int AStart, int ALength, int AScreenLength) {
    const int free = AScreenLength - ALength;
    return free >= 0 ? std::abs(2 * AStart - free) <= 1 : AStart == 0;
}

bool Placed(const TShown& AShown) {
    return !AShown.Screen.isEmpty() &&
           Placed(AShown.Frame.x(), AShown.Frame.width(), AShown.Screen.width()) &&
           Placed(AShown.Frame.y(), AShown.Frame.height(), AShown.Screen.height());
}

struct TPlacementCase {
    const char* ScaleFactor;
    // Whether the framed window fits on the 1024 x 768 screen.
    bool Fits;
};

void PrintTo(const TPlacementCase& ACase, std::ostream* AStream) {
    *AStream << "QT_SCALE_FACTOR=" << ACase.ScaleFactor;
}

} // namespace

// The main window's first place, in the X server's own pixels, at whole and fractional scale
// factors: Qt's coordinates reach only every second or third device pixel at 2 and 3.
class ScaledPlacementTest : public testing::TestWithParam<TPlacementCase> {};

TEST_P(ScaledPlacementTest, FrameIsCentredOrAtTheTopLeftToTheDevicePixel) {
    SetVariable("QT_SCALE_FACTOR", GetParam().ScaleFactor);
    SetVariable("QT_SCREEN_SCALE_FACTORS", nullptr);
    RunAndLook([](QWidget& AWindow) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AWindow, Patience));
        const bool managed = WindowManagerRuns();
        // The window manager frames the window and moves it in several steps.
        const bool settled = QTest::qWaitFor(
            [&] {
                const TShown shown = Shown(AWindow);
                return shown.Framed == managed && Placed(shown);
            },
            Patience);
        const TShown shown = Shown(AWindow);
        EXPECT_TRUE(settled) << shown;
        EXPECT_EQ(shown.Screen.contains(shown.Frame), GetParam().Fits) << shown;
    });
}

INSTANTIATE_TEST_SUITE_P(, ScaledPlacementTest,
                         testing::Values(TPlacementCase{"1", true}, TPlacementCase{"1.25", true},
                                         TPlacementCase{"1.5", true}, TPlacementCase{"2", false},
                                         TPlacementCase{"3", false}),
                         [](const auto& AInfo) {
                             std::string name = std::string("Scale") + AInfo.param.ScaleFactor;
                             std::erase(name, '.');
                             return name;
                         });
