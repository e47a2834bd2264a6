#include "uKeyboardPolicy.h"

#include "uForms.h"
#include "uMainMenu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

// An open menu has the keyboard: its letters choose its items.
bool MenuIsOpen() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

bool CanTakeFocus(const QWidget& AControl) {
    return AControl.isEnabled() && AControl.isVisible() &&
           (AControl.focusPolicy() & Qt::TabFocus) != 0;
}

// The window systems stamp input with a millisecond clock of 32 bits, which wraps: times are
// compared by their difference.
std::uint32_t Stamp(const QKeyEvent& AKey) {
    return static_cast<std::uint32_t>(AKey.timestamp());
}

bool Before(std::uint32_t AEarlier, std::uint32_t ALater) {
    return static_cast<std::int32_t>(ALater - AEarlier) > 0;
}

std::uint32_t LocalMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

TKeyboardPolicy::TKeyboardPolicy(QWidget& AWindow, TMainMenu& ABar,
                                 const QList<QAction*>& AShortcuts)
    : FWindow(AWindow)
    , FBar(ABar) {
    for (const QAction* action : AShortcuts) {
        if (!action->shortcut().isEmpty())
            FShortcuts.push_back(action->shortcut()[0]);
    }
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TKeyboardPolicy::FocusChanged);
    // A command chosen in a menu gives the focus back to wherever the bar found it; Qt finds
    // none when the bar itself had it, as after Esc and another menu. The same after any key
    // the bar handles: Esc, Enter or a second Alt can end its keyboard mode with the focus left
    // on it, and so can a click on the title of an open menu.
    connect(&FBar, &QMenuBar::triggered, this, &TKeyboardPolicy::GiveKeyboardBack);
    connect(&FBar, &TMainMenu::InputHandled, this, &TKeyboardPolicy::GiveKeyboardBack);
}

// Gone before the window's destructor moves the focus one last time.
TKeyboardPolicy::~TKeyboardPolicy() {
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
}

void TKeyboardPolicy::SetAboutWindow(QWidget* AAbout) {
    FAbout = AAbout;
}

// The focus goes home before the About window takes the keyboard: giving it back afterwards
// would bring the main window to the front again.
void TKeyboardPolicy::ShowAbout() {
    if (!FAbout)
        return;
    GiveKeyboardBack();
    FAbout->setWindowState(FAbout->windowState() & ~Qt::WindowMinimized);
    FAbout->show();
    FAbout->raise();
    FAbout->activateWindow();
}

// The covered panel, disabled with the focus in it, leaves the window with none; while a menu
// has the keys the focus finds its home when they come back.
void TKeyboardPolicy::GameOver() {
    FGameOverPending = true;
    if (NeedsHome())
        FocusHome();
    SettleGameOver();
}

void TKeyboardPolicy::GameBegun(const QWidget& ABegin) {
    FGameOverPending = false;
    if (FWindow.focusWidget() == &ABegin)
        FocusFirstTabStop(FWindow);
}

// Input events carry the window system's clock: a repeat stamped before the loop came back
// queued up behind it. Qt makes Wayland's repeats itself, from a timer that cannot fire while the
// loop is held, and stamps each with its key's press.
void TKeyboardPolicy::DiscardQueuedRepeats() {
    if (FInputClockAhead && !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        FQueuedUntil = LocalMilliseconds() + *FInputClockAhead;
}

bool TKeyboardPolicy::eventFilter(QObject* AWatched, QEvent* AEvent) {
    switch (AEvent->type()) {
    case QEvent::ShortcutOverride:
        if (FilterShortcut(*static_cast<QKeyEvent*>(AEvent)))
            return true;
        return AWatched == &FBar && FilterBarKey(*AEvent);
    case QEvent::KeyPress:
        // Kept from the shortcuts, a queued repeat is kept from the controls too.
        if (IsQueuedRepeat(*static_cast<QKeyEvent*>(AEvent)))
            return true;
        return AWatched == &FBar && FilterBarKey(*AEvent);
    case QEvent::KeyRelease:
        // The bar's own filter has just handled a lone Alt, which may have put its title out.
        if (static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Alt)
            GiveKeyboardBack();
        return false;
    case QEvent::MouseButtonRelease:
        // The press has closed a menu, whose title goes out after the bar got the focus back.
        GiveKeyboardBack();
        return false;
    case QEvent::FocusIn:
        // The window coming back to the front returns the focus to the bar it last had, and so
        // does a menu that closes; its title may go out only afterwards.
        if (AWatched == &FBar) {
            GiveKeyboardBack();
            QTimer::singleShot(0, this, &TKeyboardPolicy::GiveKeyboardBack);
        }
        return false;
    case QEvent::Show:
        if (AWatched == &FWindow)
            WindowShown();
        else if (AWatched == FAbout)
            AboutShown();
        return false;
    case QEvent::Hide:
        if (AWatched == FAbout)
            AboutHidden();
        return false;
    case QEvent::WindowActivate:
        // An activation asked for before the window hid can arrive after it.
        if (AWatched == FAbout && !FAbout->isVisible())
            AboutHidden();
        return false;
    default:
        return false;
    }
}

// A text field claims printable keys before shortcuts see them; the game's keys win. An open
// menu keeps them, and so does a lit title, all but those with Ctrl, which no menu bar uses:
// such a key puts the title out first, since the menu item's copy of the shortcut, live while
// the bar has the focus, would make the two ambiguous and neither would act.
bool TKeyboardPolicy::FilterShortcut(QKeyEvent& AKey) {
    NoteStamp(AKey);
    if (!IsOwnShortcut(AKey))
        return false;
    // Accepted, a key runs no shortcut.
    if (IsQueuedRepeat(AKey)) {
        AKey.accept();
        return true;
    }
    if (AKey.modifiers().testFlag(Qt::ControlModifier) && !MenuIsOpen() && FBar.HasKeyboard())
        FBar.setActiveAction(nullptr);
    GiveKeyboardBack();
    AKey.setAccepted(MenuIsOpen() || FBar.HasKeyboard());
    return true;
}

// A key that reaches the bar while it holds the focus unlit goes where the focus goes back to.
bool TKeyboardPolicy::FilterBarKey(QEvent& AEvent) {
    if (!BarHoldsFocusUnlit())
        return false;
    GiveKeyboardBack();
    QWidget* home = QApplication::focusWidget();
    if (AEvent.type() == QEvent::KeyPress && home != nullptr && home != &FBar)
        return QCoreApplication::sendEvent(home, &AEvent);
    AEvent.ignore();
    return false;
}

void TKeyboardPolicy::FocusChanged(QWidget* /*AOld*/, QWidget* ANow) {
    if (ANow != nullptr && ANow != &FBar && ANow->window() == &FWindow) {
        FHome = ANow;
        SettleGameOver();
    } else if (ANow == nullptr && FWindow.isActiveWindow()) {
        // A control disabled with the focus: its siblings are still being disabled.
        QTimer::singleShot(0, this, [this] {
            if (FWindow.isActiveWindow() && QApplication::focusWidget() == nullptr)
                FocusHome();
        });
    }
}

// Without a window manager nothing else would give the window the keyboard, and no click may
// come; Qt activates it once it is on screen.
void TKeyboardPolicy::WindowShown() {
    if (FShown)
        return;
    FShown = true;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        FWindow.activateWindow();
}

void TKeyboardPolicy::AboutShown() {
    FocusFirstTabStop(*FAbout);
}

// The keyboard leaves with the About window; without a window manager nothing else would give
// it back to the main one.
void TKeyboardPolicy::AboutHidden() {
    const QWidget* active = QApplication::activeWindow();
    if ((active == nullptr || active == FAbout) && FWindow.isVisible())
        FWindow.activateWindow();
}

bool TKeyboardPolicy::IsOwnShortcut(const QKeyEvent& AKey) const {
    return std::find(FShortcuts.begin(), FShortcuts.end(), AKey.keyCombination()) !=
           FShortcuts.end();
}

// A key is handled after it is stamped, so the largest lead seen is the nearest to the truth. A key
// stamped after the loop came back shows that the queued ones have all gone by.
void TKeyboardPolicy::NoteStamp(const QKeyEvent& AKey) {
    const std::uint32_t ahead = Stamp(AKey) - LocalMilliseconds();
    if (!FInputClockAhead || Before(*FInputClockAhead, ahead))
        FInputClockAhead = ahead;
    if (FQueuedUntil && Before(*FQueuedUntil, Stamp(AKey)))
        FQueuedUntil.reset();
}

bool TKeyboardPolicy::IsQueuedRepeat(const QKeyEvent& AKey) const {
    return AKey.isAutoRepeat() && FQueuedUntil && IsOwnShortcut(AKey);
}

bool TKeyboardPolicy::BarHoldsFocusUnlit() const {
    return FBar.hasFocus() && !FBar.HasKeyboard() && QApplication::activePopupWidget() == nullptr;
}

// The window's focus is on one of its controls that can act on keys: not nowhere, not on the
// bar and not on a disabled control.
bool TKeyboardPolicy::FocusIsHome() const {
    const QWidget* focus = FWindow.focusWidget();
    return focus != nullptr && focus != &FBar && focus->isEnabled();
}

// The focus is not home, and nothing else has the keys.
bool TKeyboardPolicy::NeedsHome() const {
    return !MenuIsOpen() && !FBar.HasKeyboard() && !FocusIsHome();
}

void TKeyboardPolicy::GiveKeyboardBack() {
    if (!BarHoldsFocusUnlit())
        return;
    FocusHome();
    if (FBar.hasFocus())
        FBar.clearFocus();
}

void TKeyboardPolicy::FocusHome() {
    QWidget* home = FHome;
    if (home != nullptr && CanTakeFocus(*home))
        home->setFocus(Qt::OtherFocusReason);
    else
        FocusFirstTabStop(FWindow);
}

void TKeyboardPolicy::SettleGameOver() {
    if (!FGameOverPending || !FocusIsHome())
        return;
    FGameOverPending = false;
    emit GameOverFocusSettled();
}
