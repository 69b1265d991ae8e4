/*
 * Broadcasts each notification through the single signal `posted`; every observer's lambda is
 * called and filters by name, so a post costs time for all observers.
 */
#include "platform/foundation/NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::postNotification(const QString& name, QObject* sender, const QVariantMap& userInfo)
{
    emit posted(Notification{name, sender, userInfo});
}

QMetaObject::Connection NotificationCenter::addObserver(const QString& name, QObject* context, Callback callback)
{
    // `context` limits the life of the connection but does not choose the thread: being direct,
    // the callback runs inside postNotification.
    return connect(
        this, &NotificationCenter::posted, context,
        [name, callback = std::move(callback)](const Notification& notification) {
            if (notification.name == name)
                callback(notification);
        },
        Qt::DirectConnection);
}

void NotificationCenter::removeObserver(QObject* context)
{
    disconnect(this, &NotificationCenter::posted, context, nullptr);
}
