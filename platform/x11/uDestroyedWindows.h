#pragma once

#include <QAbstractNativeEventFilter>

// Takes a top-level window that another X11 client destroyed for closed: the main window's
// closing ends the program, another window hides and shows again in a new native window.
// Installed on the application for the whole run; no other window system lets a client destroy
// another's window.
class TDestroyedWindows : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& AType, void* AMessage, qintptr* AResult) override;
};
