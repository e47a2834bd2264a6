#pragma once

// What the window tests share: keys pressed as the keyboard sends them, windows shown and waited
// for, paint events counted, and the game's colours as the screen shows them.

#include "Patience.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// The game's colours as the screen shows them, 0xRRGGBB.
constexpr qint64 Background = 0xC7E0F3;
constexpr qint64 Cell = 0x59DBE6;
constexpr qint64 GridLine = 0x1F15D0;
constexpr qint64 Floor = 0xDDDDDD;
constexpr qint64 Black = 0x000000;

// Whether a key pressed now would reach one of the program's windows.
inline bool KeyboardHasATarget() {
    return QApplication::activeWindow() != nullptr;
}

// Presses and releases a key as the window system delivers it: to the active window, which hands
// it on to an open menu, else to the control with the focus. Qt's own focus window may still
// name a menu that has just closed.
inline void Press(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    if (!KeyboardHasATarget()) {
        ADD_FAILURE() << "nothing has the keyboard for "
                      << QKeySequence(AKey | AModifiers).toString().toStdString();
        return;
    }
    QTest::keyClick(QApplication::activeWindow()->windowHandle(), AKey, AModifiers);
}

// Presses the keys of the capital letters in AKeys one after the other: "FFG" moves the piece
// left twice and drops it.
inline void Type(const char* AKeys) {
    for (const char* key = AKeys; *key != '\0'; ++key)
        Press(static_cast<Qt::Key>(Qt::Key_A + (*key - 'A')));
}

// Shows a window and waits until the display server has put it on screen.
[[nodiscard]] inline bool ShowExposed(QWidget& AWindow) {
    AWindow.show();
    return QTest::qWaitForWindowExposed(&AWindow, ShortLimitMs());
}

// Shows a window and makes it the active one, as a player's click would.
[[nodiscard]] inline bool ShowActive(QWidget& AWindow) {
    AWindow.show();
    AWindow.activateWindow();
    // Where Qt cannot ask for the focus (Wayland), qWaitForWindowActive waits only until the
    // window is shown: the compositor's keyboard comes a moment later.
    return QTest::qWaitForWindowExposed(&AWindow, ShortLimitMs()) &&
           QTest::qWaitFor([&AWindow] { return QApplication::activeWindow() == &AWindow; },
                           ShortLimitMs());
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& AWidget) { AWidget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* /*AWatched*/, QEvent* AEvent) override {
        Count += AEvent->type() == QEvent::Paint;
        return false;
    }
};
