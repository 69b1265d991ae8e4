#pragma once

#include "platform/foundation/Error.h"
#include "reports/OVWithingsAnswer.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

class OVUser;
class OVUserManager;

namespace store {
class ObjectContext;
}

// Imports the scale measurements of the person assigned to the current user into that user's body data: one
// averaged entry per day and half-day (before 16:00 the morning, then the evening), written on the main thread
// with change logging so that synchronisation carries them. The download runs on a worker thread.
class OVScaleMeasurementImport : public QObject
{
    Q_OBJECT

public:
    static inline const QString automaticUpdateKey = QStringLiteral("OVLeanMassAutomaticUpdateKey");
    static constexpr int eveningStartHour = 16;

    // One day and half-day with its measures in kilograms by kind (OVWithingsAnswer's weight, lean-mass and fat keys).
    struct Entry
    {
        QString dayId;
        int sequenceNumber = 0;
        QMap<QString, float> values;

        bool operator==(const Entry&) const = default;
    };

    OVScaleMeasurementImport(store::ObjectContext* context, OVUserManager* userManager, QObject* parent = nullptr);

    // Starts an import for the current user; a user without an assigned person gets an alert and nothing is sent.
    void synchronizeWithingsData();
    // At launch: imports once per run (and again after the current user changed) while the automatic import is on.
    void runWithingsAutomaticUpdate();
    bool automaticUpdateDone() const { return m_automaticUpdateDone; }
    void setAutomaticUpdateDone(bool done) { m_automaticUpdateDone = done; }

    // The entries of a measurement answer, one per measure group, by the group's local date and hour.
    static QList<Entry> entriesOf(const OVWithingsAnswer& answer);
    // One entry per day and half-day that has a measure: each kind's mean over that half-day's entries (0 when it
    // has none).
    static QList<Entry> averagedEntries(const QList<Entry>& entries);
    // A value whose second decimal stands at one half is rounded up to the next tenth; others stay as they are.
    static float getVal(float value);

signals:
    void importStarted();
    // After the answer or the failure has been handled on the main thread.
    void importFinished();

private:
    struct Download
    {
        std::optional<OVWithingsAnswer> answer;
        Error error;
    };

    // Worker thread: downloads the measurements since the last update.
    static Download getLastUserData(qint64 userId, const QString& publicKey, const QString& lastUpdate);
    void finishedDataRetrieval(const Download& download, OVUser* user);
    void processValues(const QList<Entry>& entries, OVUser* user);
    void insertOrUpdateBodyData(const QList<Entry>& averaged, OVUser* user);
    static void showCriticalAlert(const char* messageKey);

    store::ObjectContext* m_context;
    OVUserManager* m_userManager;
    bool m_automaticUpdateDone = false;
};
