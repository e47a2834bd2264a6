#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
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
//   unlit, and a control disabled with the focus (game over) passes it on; a game begun while
//   Begin game has it sends it where start-up puts it.
// - The About window takes the keyboard when a command shows it and gives it back to the main
//   window when it hides, however it goes; its focus starts on its first tab stop.
// - On X11 the main window asks for the keyboard at its first show, as no click may ever come;
//   on Wayland the compositor decides.
// - An auto-repeat of a shortcut key that queued up while a command held the event loop (a hard
//   drop) is discarded, as its key may be up already; every real press still acts, in order.
class TKeyboardPolicy : public QObject {
    Q_OBJECT

public:
    // AShortcuts: the window's own shortcuts, which act whichever control has the focus.
    TKeyboardPolicy(QWidget& AWindow, TMainMenu& ABar, const QList<QAction*>& AShortcuts);
    ~TKeyboardPolicy() override;

    void SetAboutWindow(QWidget* AAbout);
    // Brings the About window to the front with the keyboard.
    void ShowAbout();
    // As the game-over notice appears, after game over has disabled the controls under it.
    void GameOver();
    // After a new game has enabled them again. A focus left on ABegin, the button that begins a
    // game, goes where start-up puts it: a stray Space or Enter would throw the new game away.
    void GameBegun(const QWidget& ABegin);
    // A command that held the event loop has ended: the auto-repeats queued meanwhile are
    // discarded as they come.
    void DiscardQueuedRepeats();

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
    void NoteStamp(const QKeyEvent& AKey);
    bool IsQueuedRepeat(const QKeyEvent& AKey) const;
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
    // How far the clock that stamps input events runs ahead of ours, in milliseconds modulo
    // 2^32; unknown until a key comes.
    std::optional<std::uint32_t> FInputClockAhead;
    // When the held event loop came back, on that clock: until a key stamped later comes,
    // repeats are the queued ones.
    std::optional<std::uint32_t> FQueuedUntil;
};
