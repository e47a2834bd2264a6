#pragma once

#include <QMenuBar>

// The main window's menu bar. Who has the keyboard is the keyboard policy's to say; the bar
// reports the keys it handles and draws a title lit for the keyboard as one lit for the mouse.
class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    using QMenuBar::QMenuBar;

    // A title is lit for the keyboard: the bar has the keys.
    bool HasKeyboard() const;

signals:
    // After a key or a click the bar handled: its title may have gone out, the focus left on it.
    void InputHandled();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void initStyleOption(QStyleOptionMenuItem* AOption, const QAction* AAction) const override;
};
