#include "uMainMenu.h"

#include <QStyleOptionMenuItem>

bool TMainMenu::HasKeyboard() const {
    return hasFocus() && activeAction() != nullptr;
}

void TMainMenu::keyPressEvent(QKeyEvent* AEvent) {
    QMenuBar::keyPressEvent(AEvent);
    emit InputHandled();
}

void TMainMenu::mousePressEvent(QMouseEvent* AEvent) {
    QMenuBar::mousePressEvent(AEvent);
    emit InputHandled();
}

void TMainMenu::mouseReleaseEvent(QMouseEvent* AEvent) {
    QMenuBar::mouseReleaseEvent(AEvent);
    emit InputHandled();
}

// Some styles light a title only while its menu is open; the keyboard's title is lit the same.
void TMainMenu::initStyleOption(QStyleOptionMenuItem* AOption, const QAction* AAction) const {
    QMenuBar::initStyleOption(AOption, AAction);
    if (HasKeyboard() && (AOption->state & QStyle::State_Selected))
        AOption->state |= QStyle::State_Sunken;
}
