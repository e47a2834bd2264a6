#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPointer>

#include <vector>

class QAction;
class QKeyEvent;
class QWidget;
class TMainMenu;

// Who has the keyboard: the main window, its menu bar and the About window. The only code that
// moves the focus or activates a window; the windows call it and never do either themselves.
//
// - An open menu has the keys: the window's shortcuts do nothing until it closes.
// - A lit title (the bar focused with a title lit, after a lone Alt or Esc out of a menu) keeps
//   the keys the bar uses, the plain letters among them, until one Esc or a command; a shortcut
//   with Ctrl (Ctrl+Q) acts at once.
// - Otherwise, whenever the main window is active, its focus is on one of its controls that can
//   take it: the one that last had it, else the first tab stop. The bar never keeps the focus
//   unlit, and a control disabled with the focus (game over) passes it on.
// - The About window takes the keyboard when a command shows it and gives it back to the main
//   window when it hides, however it goes; its focus starts on its first tab stop.
// - On X11 the main window asks for the keyboard at its first show, as no click may ever come;
//   on Wayland the compositor decides.
class TKeyboardPolicy : public QObject {
    Q_OBJECT

public:
    // AShortcuts: the window's own shortcuts, which act whichever control has the focus.
    TKeyboardPolicy(QWidget& AWindow, TMainMenu& ABar, const QList<QAction*>& AShortcuts);
    ~TKeyboardPolicy() override;

    void SetAboutWindow(QWidget* AAbout);
    // Brings the About window to the front with the keyboard.
    void ShowAbout();
    // After game over has disabled the controls under the notice.
    void GameOver();

signals:
    // Game over's focus has found its home (Begin game); emitted once per game over, later when
    // a menu had the keys at that moment.
    void GameOverFocusSettled();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool FilterShortcut(QKeyEvent& AKey);
    bool FilterBarKey(QEvent& AEvent);
    void FocusChanged(QWidget* AOld, QWidget* ANow);
    void WindowShown();
    void AboutShown();
    void AboutHidden();

    bool IsOwnShortcut(const QKeyEvent& AKey) const;
    bool BarHoldsFocusUnlit() const;
    bool FocusIsHome() const;
    bool NeedsHome() const;
    void GiveKeyboardBack();
    void FocusHome();
    void SettleGameOver();

    QWidget& FWindow;
    TMainMenu& FBar;
    QPointer<QWidget> FAbout;
    std::vector<QKeyCombination> FShortcuts;
    // The control of the main window that last had the focus.
    QPointer<QWidget> FHome;
    bool FShown = false;
    bool FGameOverPending = false;
};
