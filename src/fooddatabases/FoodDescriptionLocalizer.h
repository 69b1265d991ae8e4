#pragma once

#include "platform/store/SaveNotification.h"

#include <QString>
#include <QStringList>

namespace store {
class ObjectContext;
class StoreCoordinator;
} // namespace store
class OVProgressNotifier;

// Rewrites the food names and portion texts of the store into one language from its translation files, and
// records that language for every food database. The rewrite runs on a worker thread in a context of its own;
// what it saved is handed to the main context afterwards (contextDidSave()).
class FoodDescriptionLocalizer
{
public:
    struct Result
    {
        bool saved = false;
        store::SaveNotification notification;
    };

    // translationFolder: where "<language>/FoodNames.txt" and the language list lie; the application's
    // resources when empty.
    explicit FoodDescriptionLocalizer(QString translationFolder = {});

    QStringList getAvailableFoodLocalizations() const;

    // On the calling (worker) thread. Errors are presented on the main thread.
    Result localizeFoodNames(const QString& localization, store::StoreCoordinator& coordinator);

    // On the main thread: merges what the worker saved into the main context and reports the renamed foods and
    // portions to the change log, which must be logging again by then.
    static void contextDidSave(const store::SaveNotification& notification, store::ObjectContext* mainContext);

    OVProgressNotifier* progressNotifier() const { return m_progressNotifier; }
    void setProgressNotifier(OVProgressNotifier* notifier) { m_progressNotifier = notifier; }
    bool skipEnglish() const { return m_skipEnglish; }
    void setSkipEnglish(bool skip) { m_skipEnglish = skip; }

private:
    void reportProgress(const QString& key) const;
    void localizeFoods(const QString& localization, store::ObjectContext* context) const;
    void localizePortions(const QString& localization, store::ObjectContext* context) const;

    QString m_translationFolder;
    OVProgressNotifier* m_progressNotifier = nullptr;
    bool m_skipEnglish = false;
};
