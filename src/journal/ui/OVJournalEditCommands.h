#pragma once

#include <QObject>

class OVActivitiesController;
class OVJournalController;
class QAction;
class QMenu;

// Cut, Copy, Paste and Delete of the Edit menu with their usual keys (Delete also on Backspace). While the
// activities outline has the keyboard focus they act on the activities, otherwise on the consumed foods of the
// journal. Paste takes what the clipboard holds: for the activities outline activities first, elsewhere consumed
// foods first. An item is enabled while it has something to act on.
class OVJournalEditCommands : public QObject
{
    Q_OBJECT

public:
    OVJournalEditCommands(QMenu& editMenu, OVJournalController& journal, OVActivitiesController& activities);

    QAction* cutAction() const { return m_cutAction; }
    QAction* copyAction() const { return m_copyAction; }
    QAction* pasteAction() const { return m_pasteAction; }
    QAction* deleteAction() const { return m_deleteAction; }

    void copy();
    void cut();
    void paste();
    void deleteSelection();

    // Enables each item for the state of the journal, the activities and the clipboard.
    void validateUserInterfaceItems();

private:
    bool activitiesHaveFocus() const;
    bool consumedFoodsSelected() const;
    bool cutCopyEnabled() const;
    bool pasteEnabled() const;
    bool deleteEnabled() const;

    OVJournalController& m_journal;
    OVActivitiesController& m_activities;
    QAction* m_cutAction;
    QAction* m_copyAction;
    QAction* m_pasteAction;
    QAction* m_deleteAction;
};
