#pragma once

#include <QDateTime>
#include <QObject>

class OVJournalSelection;
class OVUserManager;

// Turns changes of what the main window shows into refreshes: another day or an announced meal rebuilds the
// journal; another current user rebuilds it and retitles the window; another energy goal of the current user
// redraws the calorie-credit gauge. Observing starts when the hub is made.
class OVObserverHub : public QObject
{
    Q_OBJECT

public:
    // What the hub refreshes.
    class Targets
    {
    public:
        virtual ~Targets() = default;
        virtual void updateConsumedFoodsFilterPredicate() = 0;
        virtual void updateWindowTitle() = 0;
        // At every change of the selected date: the week strip and the date label show the new one.
        virtual void updateDateControls(const QDateTime& /*selectedDate*/) {}
        virtual void updateActivitiesChartView() = 0;
    };

    OVObserverHub(OVJournalSelection& selection, OVUserManager& users, Targets& targets, QObject* parent = nullptr);

private:
    void currentUserChanged();

    Targets& m_targets;
};
