#include "uMainMenu.h"

#include "uForms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionMenuItem>
#include <QTimer>

TMainMenu::TMainMenu(QWidget* AParent)
    : QMenuBar(AParent) {
    connect(qApp, &QApplication::focusChanged, this, &TMainMenu::FocusChanged);
    // A command chosen in a menu gives the focus back to wherever the bar found it; Qt finds
    // none when the bar itself had it, as after Esc and another menu.
    connect(this, &QMenuBar::triggered, this, &TMainMenu::GiveKeyboardBack);
}

// The bar's own part is gone before QWidget's destructor moves the focus one last time.
TMainMenu::~TMainMenu() {
    disconnect(qApp, nullptr, this, nullptr);
}

bool TMainMenu::HasKeyboard() const {
    return hasFocus() && activeAction() != nullptr;
}

// The control the keys go back to is the last one of this window that had the focus.
void TMainMenu::FocusChanged(QWidget* /*AOld*/, QWidget* ANow) {
    if (ANow != nullptr && ANow != this && ANow->window() == window())
        FLastFocus = ANow;
    else if (ANow == this && !HasKeyboard())
        // A window coming back to the front returns the focus to the bar it last had.
        QTimer::singleShot(0, this, &TMainMenu::GiveKeyboardBack);
}

bool TMainMenu::HoldsFocusUnseen() const {
    return hasFocus() && !HasKeyboard() && QApplication::activePopupWidget() == nullptr;
}

void TMainMenu::GiveKeyboardBack() {
    if (!HoldsFocusUnseen())
        return;
    QWidget* home = FLastFocus;
    if (home != nullptr && home->isEnabled() && home->isVisible() &&
        (home->focusPolicy() & Qt::TabFocus) != 0)
        home->setFocus(Qt::OtherFocusReason);
    else
        FocusFirstTabStop(*window());
    if (hasFocus())
        clearFocus();
}

// A key that reaches the bar while it holds the focus unseen goes where the focus goes back to.
bool TMainMenu::event(QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && HoldsFocusUnseen()) {
        GiveKeyboardBack();
        QWidget* home = QApplication::focusWidget();
        if (type == QEvent::KeyPress && home != nullptr && home != this)
            return QCoreApplication::sendEvent(home, AEvent);
        AEvent->ignore();
        return false;
    }
    return QMenuBar::event(AEvent);
}

// Esc, Enter or a second Alt can end the keyboard mode with the focus left on the bar.
void TMainMenu::keyPressEvent(QKeyEvent* AEvent) {
    QMenuBar::keyPressEvent(AEvent);
    GiveKeyboardBack();
}

// Some styles light a title only while its menu is open; the keyboard's title is lit the same.
void TMainMenu::initStyleOption(QStyleOptionMenuItem* AOption, const QAction* AAction) const {
    QMenuBar::initStyleOption(AOption, AAction);
    if (HasKeyboard() && (AOption->state & QStyle::State_Selected))
        AOption->state |= QStyle::State_Sunken;
}
