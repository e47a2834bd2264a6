#include "uFramePlacement.h"

#include "uXcb.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// How long a first show waits for the window manager to say how large its frame will be.
constexpr int FrameAnswerWait = 250;

// The frame an EWMH window manager will put around a window that is not mapped yet, in device
// pixels: asking lets the window appear where it belongs instead of jumping there once framed.
std::optional<QMargins> RequestFrameExtents(xcb_connection_t* AConnection, xcb_window_t AWindow) {
    const xcb_window_t root = Root(AConnection, AWindow);
    const xcb_atom_t request = Atom(AConnection, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<std::uint32_t> supported =
        Property(AConnection, root, Atom(AConnection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (root == XCB_WINDOW_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = AWindow;
    message.type = request;
    xcb_send_event(AConnection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(AConnection);

    const xcb_atom_t extents = Atom(AConnection, "_NET_FRAME_EXTENTS");
    const QDeadlineTimer deadline(FrameAnswerWait);
    do {
        const std::vector<std::uint32_t> sides =
            Property(AConnection, AWindow, extents, XCB_ATOM_CARDINAL);
        if (sides.size() == 4)
            return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                            static_cast<int>(sides[1]), static_cast<int>(sides[3]));
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

xcb_connection_t* X11Connection() {
    // The offscreen platform offers this interface too, without real windows behind it.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr)
        return nullptr;
    return x11->connection();
}

QRect Geometry(xcb_connection_t* AConnection, xcb_window_t AWindow) {
    const TReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(AConnection, xcb_get_geometry(AConnection, AWindow), nullptr));
    return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
}

// A rectangle of the screen's logical pixels in device pixels. Qt keeps a screen's top-left
// corner in device pixels and rounds its size, so the size is rounded up here and cut back to
// the X screen.
QRect DeviceRect(const QScreen& AScreen, const QRect& ALogical, const QRect& ARoot) {
    const qreal ratio = AScreen.devicePixelRatio();
    const QPoint origin = AScreen.geometry().topLeft();
    const QPointF corner = origin + QPointF(ALogical.topLeft() - origin) * ratio;
    const QPoint start(qRound(corner.x()), qRound(corner.y()));
    const QSize size(qCeil(ALogical.width() * ratio), qCeil(ALogical.height() * ratio));
    return QRect(start, size) & ARoot;
}

} // namespace

// Qt places a window in its own pixels, which at a ratio of 2 or 3 reach only every second or
// third device pixel; the X server takes the place in device pixels. Qt is told first, so that it
// sends nothing after, and learns the exact place when the server reports it.
bool PlaceOnX11Screen(QWidget& AWindow, const QScreen& AScreen, TPlaceInArea APlace) {
    xcb_connection_t* connection = X11Connection();
    const qreal ratio = AScreen.devicePixelRatio();
    if (connection == nullptr || !std::isfinite(ratio) || ratio <= 0)
        return false;
    const auto window = static_cast<xcb_window_t>(AWindow.winId());
    const QRect root = Geometry(connection, Root(connection, window));
    // The server's window may not have its final size yet; Qt gives it this one.
    const QSize size = AWindow.size() * ratio;
    if (root.isEmpty())
        return false;
    const QMargins frame = RequestFrameExtents(connection, window).value_or(QMargins());
    const QRect area = DeviceRect(AScreen, AScreen.availableGeometry(), root);
    const QPoint place = APlace(size.grownBy(frame), area) + QPoint(frame.left(), frame.top());

    const QPointF origin = AScreen.geometry().topLeft();
    const QPointF logical = origin + (QPointF(place) - origin) / ratio;
    AWindow.move(qRound(logical.x()), qRound(logical.y()));
    if (QWindow* handle = AWindow.windowHandle())
        handle->setGeometry(AWindow.geometry());
    const std::uint32_t corner[] = {static_cast<std::uint32_t>(place.x()),
                                    static_cast<std::uint32_t>(place.y())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    xcb_flush(connection);
    return true;
}
