#include "uMenuItemKeys.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace {

// The caption without its accelerator marks: "&&" is a plain "&".
QString Caption(const QString& AText) {
    QString caption;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] == QLatin1Char('&'))
            ++i;
        if (i < AText.size())
            caption += AText[i];
    }
    return caption;
}

// A drop-down menu's item as Qt's own presents it, but for the keys it tells.
class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TMenuItemAccessible(QAction& AItem, QMenu& AMenu)
        : FItem(&AItem)
        , FMenu(&AMenu) {}

    bool isValid() const override { return FItem && FMenu; }
    QObject* object() const override { return FItem; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int /*AX*/, int /*AY*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(FMenu);
    }
    QAccessibleInterface* child(int /*AIndex*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*AChild*/) const override { return -1; }
    QString text(QAccessible::Text AText) const override;
    void setText(QAccessible::Text /*AText*/, const QString& /*AValue*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType AType) override;

    QStringList actionNames() const override;
    void doAction(const QString& AAction) override;
    QStringList keyBindingsForAction(const QString& AAction) const override;

private:
    QString Keys() const;

    QPointer<QAction> FItem;
    QPointer<QMenu> FMenu;
};

// A menu that never opened has no window of its own yet; the one it opens over stands in.
QWindow* TMenuItemAccessible::window() const {
    for (QWidget* widget = FMenu; widget != nullptr; widget = widget->parentWidget()) {
        if (QWindow* handle = widget->windowHandle())
            return handle;
    }
    return nullptr;
}

QString TMenuItemAccessible::text(QAccessible::Text AText) const {
    switch (AText) {
    case QAccessible::Name:
        return Caption(FItem->text());
    case QAccessible::Accelerator:
        return Keys();
    default:
        return {};
    }
}

// The item may outlive its menu, as the window that holds both goes.
QRect TMenuItemAccessible::rect() const {
    if (!isValid())
        return {};
    return FMenu->actionGeometry(FItem).translated(FMenu->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role TMenuItemAccessible::role() const {
    return FItem->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State TMenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !FMenu->isVisible() || !FItem->isVisible();
    state.focused = FMenu->activeAction() == FItem;
    state.hotTracked =
        FMenu->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, FMenu) != 0;
    state.disabled = FItem->isSeparator() || !FItem->isEnabled();
    state.checkable = FItem->isCheckable();
    state.checked = FItem->isChecked();
    return state;
}

void* TMenuItemAccessible::interface_cast(QAccessible::InterfaceType AType) {
    return AType == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
}

QStringList TMenuItemAccessible::actionNames() const {
    if (FItem->isSeparator())
        return {};
    return {pressAction()};
}

void TMenuItemAccessible::doAction(const QString& AAction) {
    if (AAction == pressAction() && FItem->isEnabled())
        FItem->trigger();
}

QStringList TMenuItemAccessible::keyBindingsForAction(const QString& AAction) const {
    const QString keys = Keys();
    if (AAction != pressAction() || keys.isEmpty())
        return {};
    return {keys};
}

QString TMenuItemAccessible::Keys() const {
    const QKeySequence shortcut = FItem->shortcut();
    if (!shortcut.isEmpty())
        return shortcut.toString();
    const QKeySequence letter = QKeySequence::mnemonic(FItem->text());
    return letter.isEmpty() ? QString() : QKeySequence(letter[0].key()).toString();
}

QMenu* MenuOf(const QAction& AItem) {
    for (QObject* owner : AItem.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    }
    return nullptr;
}

// Items that open a menu of their own, those of the menu bar among them, keep Qt's: Alt with
// their letter opens their menu.
QAccessibleInterface* MenuItemAccessible(const QString& /*AClassName*/, QObject* AObject) {
    auto* item = qobject_cast<QAction*>(AObject);
    if (item == nullptr || item->menu() != nullptr)
        return nullptr;
    QMenu* menu = MenuOf(*item);
    return menu == nullptr ? nullptr : new TMenuItemAccessible(*item, *menu);
}

} // namespace

void TellMenuItemKeys() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(MenuItemAccessible);
        return true;
    }();
}
