#pragma once

#include <QMenuBar>
#include <QPointer>

// A menu bar that has the keyboard only while it shows so: a menu open, or a title lit after a
// lone Alt or an Esc out of a menu. The moment it holds the focus without either, the focus goes
// back to the control that had it, or to the window's first tab stop, so that the window's
// shortcuts reach the window again.
class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget* AParent = nullptr);
    ~TMainMenu() override;

    // A title is lit for the keyboard: the bar has the keys.
    bool HasKeyboard() const;
    // Gives the focus back when the bar holds it without showing it.
    void GiveKeyboardBack();

protected:
    bool event(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void initStyleOption(QStyleOptionMenuItem* AOption, const QAction* AAction) const override;

private:
    void FocusChanged(QWidget* AOld, QWidget* ANow);
    bool HoldsFocusUnseen() const;

    QPointer<QWidget> FLastFocus;
};
