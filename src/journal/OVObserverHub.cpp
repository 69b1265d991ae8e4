#include "journal/OVObserverHub.h"

#include "journal/OVJournalSelection.h"
#include "model/OVUserManager.h"

OVObserverHub::OVObserverHub(OVJournalSelection& selection, OVUserManager& users, Targets& targets, QObject* parent)
    : QObject(parent)
    , m_targets(targets)
{
    const auto rebuildJournal = [this] { m_targets.updateConsumedFoodsFilterPredicate(); };
    connect(&selection, &OVJournalSelection::selectedDateChanged, this,
            [this](const QDateTime& date) { m_targets.updateDateControls(date); });
    connect(&selection, &OVJournalSelection::selectedDayChanged, this, rebuildJournal);
    connect(&selection, &OVJournalSelection::selectedMealChanged, this, rebuildJournal);
    connect(&users, &OVUserManager::currentUserChanged, this, &OVObserverHub::currentUserChanged);
    connect(&users, &OVUserManager::currentUserEnergyGoalChanged, this,
            [this] { m_targets.updateActivitiesChartView(); });
}

void OVObserverHub::currentUserChanged()
{
    m_targets.updateConsumedFoodsFilterPredicate();
    m_targets.updateWindowTitle();
}
