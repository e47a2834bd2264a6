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

// As its close box would; the widget's dead native window goes too, so that a later show
// creates a new one instead of mapping nothing.
void CloseDestroyed(QWidget* AWidget) {
    AWidget->close();
    if (!AWidget->isVisible() && AWidget->windowHandle() != nullptr)
        AWidget->windowHandle()->destroy();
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
    // Not in the middle of Qt's handling of the window system's events.
    if (widget != nullptr)
        QTimer::singleShot(0, widget, [widget] { CloseDestroyed(widget); });
    return false;
}
