#pragma once

#include <QDateTime>
#include <QObject>

class OVJournalSelection;
class OVUserManager;

// Turns changes of what the main window shows into refreshes: another day or an announced meal rebuilds the
// journal; another selected date reloads the nutrition report unless report updates are held; another current
// user rebuilds the journal, retitles the window and reloads the report; another energy goal of the current user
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
        // False while a change of the selected date must not reload the nutrition report.
        virtual bool reportUpdateAllowed() const { return false; }
        virtual void updateReport() {}
    };

    OVObserverHub(OVJournalSelection& selection, OVUserManager& users, Targets& targets, QObject* parent = nullptr);

private:
    void selectedDateChanged(const QDateTime& date);
    void currentUserChanged();

    Targets& m_targets;
};
