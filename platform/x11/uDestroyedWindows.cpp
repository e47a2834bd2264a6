#include "uDestroyedWindows.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace {

// The top-level widget shown in this native window, if any.
QWidget* WidgetOf(xcb_window_t AWindow) {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    const auto found = std::find_if(widgets.begin(), widgets.end(), [AWindow](QWidget* AWidget) {
        const QWindow* window = AWidget->windowHandle();
        return window != nullptr && window->handle() != nullptr && window->winId() == AWindow;
    });
    return found == widgets.end() ? nullptr : *found;
}

} // namespace

bool TDestroyedWindows::nativeEventFilter(const QByteArray& AType, void* AMessage,
                                          qintptr* /*AResult*/) {
    if (AType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(AMessage);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    QWidget* widget = WidgetOf(static_cast<const xcb_destroy_notify_event_t*>(AMessage)->window);
    // As its close box would, once Qt has handled the window system's events; Qt gives the
    // window a new native one at its next show.
    if (widget != nullptr)
        QTimer::singleShot(0, widget, [widget] { widget->close(); });
    return false;
}
