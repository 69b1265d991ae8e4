/*
 * Connects the selection's and user manager's signals to refresh calls on Targets. It holds no
 * state beyond a reference to the targets, which must outlive the hub.
 */
#include "journal/OVObserverHub.h"

#include "journal/OVJournalSelection.h"
#include "model/OVUserManager.h"

OVObserverHub::OVObserverHub(OVJournalSelection& selection, OVUserManager& users, Targets& targets, QObject* parent)
    : QObject(parent)
    , m_targets(targets)
{
    // Shared by the day and meal signals; Qt lets a slot ignore the signal's arguments.
    const auto rebuildJournal = [this] { m_targets.updateConsumedFoodsFilterPredicate(); };
    connect(&selection, &OVJournalSelection::selectedDateChanged, this, &OVObserverHub::selectedDateChanged);
    connect(&selection, &OVJournalSelection::selectedDayChanged, this, rebuildJournal);
    connect(&selection, &OVJournalSelection::selectedMealChanged, this, rebuildJournal);
    connect(&users, &OVUserManager::currentUserChanged, this, &OVObserverHub::currentUserChanged);
    connect(&users, &OVUserManager::currentUserEnergyGoalChanged, this,
            [this] { m_targets.updateActivitiesChartView(); });
}

void OVObserverHub::selectedDateChanged(const QDateTime& date)
{
    // The date controls follow each change, even while report updates are held.
    m_targets.updateDateControls(date);
    if (m_targets.reportUpdateAllowed())
        m_targets.updateReport();
}

void OVObserverHub::currentUserChanged()
{
    m_targets.updateConsumedFoodsFilterPredicate();
    m_targets.updateWindowTitle();
    // Reloads the report without asking reportUpdateAllowed, which governs date changes only.
    m_targets.updateReport();
}
