#pragma once

#include <QList>
#include <QString>

class OVActivity;
class OVUser;
class QMimeData;

namespace store {
class ObjectContext;
}

// The clipboard form of activities: the data type "OVActivitiesPasteboardType" holding a list of the activities'
// dictionary forms. The form names an activity's type by its object URI, so it is valid only within the running
// store.
class OVActivitiesPasteboard
{
public:
    // Null when there is no activity to copy.
    static QMimeData* mimeDataForActivities(const QList<OVActivity*>& activities);
    static bool hasActivities(const QMimeData* mimeData);
    // One new activity per dictionary, with a new id, of the user and on the day; each insertion is logged.
    static QList<OVActivity*> insertActivities(const QMimeData* mimeData, store::ObjectContext* context, OVUser* user,
                                               const QString& day);
};
