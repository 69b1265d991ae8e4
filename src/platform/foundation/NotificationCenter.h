#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

struct Notification
{
    QString name;
    QObject* sender = nullptr;
    QVariantMap userInfo;
};

// Named notifications between parts of the application that do not know each other. Delivery is synchronous:
// postNotification returns after every observer of the name has run, on the posting thread.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void postNotification(const QString& name, QObject* sender = nullptr, const QVariantMap& userInfo = {});

    // Calls `callback` for every notification of that name (from any sender) until `context` is destroyed or
    // removed as an observer, or the returned connection is disconnected.
    QMetaObject::Connection addObserver(const QString& name, QObject* context, Callback callback);
    // Ends every observation made with `context`.
    void removeObserver(QObject* context);

signals:
    void posted(const Notification& notification);
};
