#pragma once

#include <QList>
#include <QString>

class OVActivityType;

// The activity types the add-activity panel offers: every type, the user's own first, then by localised name
// regardless of case; a search text keeps, in that order, the types whose localised name contains it in any case.
class OVActivityTypeSearch
{
public:
    void setActivityTypes(QList<OVActivityType*> types);
    const QList<OVActivityType*>& activityTypes() const { return m_activityTypes; }

    void setSearchString(const QString& searchString);
    const QString& searchString() const { return m_searchString; }
    const QList<OVActivityType*>& foundTypes() const { return m_foundTypes; }

private:
    void search();

    QList<OVActivityType*> m_activityTypes;
    QString m_searchString;
    QList<OVActivityType*> m_foundTypes;
};
