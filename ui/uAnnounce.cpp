#include "uAnnounce.h"

#include <QAccessible>
#include <QWidget>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void Announce(QWidget& AWhere, const QString& AMessage) {
    QAccessibleAnnouncementEvent announcement(&AWhere, AMessage);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announcement);
}

#else

#include <QAccessibleWidget>
#include <QEvent>

namespace {

// Qt's AT-SPI bridge drops alert events; screen readers speak a notification as it appears.
// Its own class, so that it gets an accessible role of its own.
class TNotification : public QWidget {
    Q_OBJECT

public:
    explicit TNotification(QWidget& AWhere)
        : QWidget(&AWhere) {
        setObjectName(QStringLiteral("Notification"));
        // Nothing to see: the words are on screen already, in the notice.
        setGeometry(0, 0, 0, 0);
        AWhere.installEventFilter(this);
    }

protected:
    // Shown again with its parent, it would speak then, ahead of the focus's move.
    bool eventFilter(QObject* /*AWatched*/, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Hide)
            hide();
        return false;
    }
};

QAccessibleInterface* NotificationAccessible(const QString& AClassName, QObject* AObject) {
    if (AClassName != QLatin1String(TNotification::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<TNotification*>(AObject), QAccessible::Notification);
}

} // namespace

void Announce(QWidget& AWhere, const QString& AMessage) {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(NotificationAccessible);
        return true;
    }();
    auto* notification = AWhere.findChild<TNotification*>(QString(), Qt::FindDirectChildrenOnly);
    if (notification == nullptr)
        notification = new TNotification(AWhere);
    // It speaks as it appears, so each message appears anew.
    notification->hide();
    notification->setAccessibleName(AMessage);
    notification->show();
}

#include "uAnnounce.moc"

#endif
