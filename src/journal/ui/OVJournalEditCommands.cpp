/*
 * Adds the editing items to a menu it is given and, at the moment one fires, picks the controller
 * that carries it out. The choice rests on the keyboard focus, and for paste also on what the
 * clipboard holds. Nothing about the selection is stored here: validateUserInterfaceItems works
 * out every enabled state afresh, and the signals connected in the constructor only say when to do
 * so.
 */
#include "journal/ui/OVJournalEditCommands.h"

#include "journal/ui/OVActivitiesController.h"
#include "journal/ui/OVConsumedFoodsTableOutlineView.h"
#include "journal/ui/OVJournalController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace {

// The list becomes the action's whole set of shortcuts, and its first key is the one the menu
// shows.
QAction* addAction(QMenu& menu, const char* titleKey, const char* icon, const QList<QKeySequence>& keys)
{
    QAction* action =
        menu.addAction(Icons::named(QString::fromLatin1(icon)), ControlTitle::localized(QString::fromLatin1(titleKey)));
    action->setShortcuts(keys);
    return action;
}

} // namespace

// The menu is the parent, so this object goes when the menu does. Both controllers are kept by
// reference and must outlive it.
OVJournalEditCommands::OVJournalEditCommands(QMenu& editMenu, OVJournalController& journal,
                                             OVActivitiesController& activities)
    : QObject(&editMenu)
    , m_journal(journal)
    , m_activities(activities)
{
    editMenu.addSeparator();
    m_cutAction = addAction(editMenu, "Cut", "edit-cut", QKeySequence::keyBindings(QKeySequence::Cut));
    m_copyAction = addAction(editMenu, "Copy", "edit-copy", QKeySequence::keyBindings(QKeySequence::Copy));
    m_pasteAction = addAction(editMenu, "Paste", "edit-paste", QKeySequence::keyBindings(QKeySequence::Paste));
    m_deleteAction =
        addAction(editMenu, "Delete", "edit-delete", {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
    connect(m_cutAction, &QAction::triggered, this, &OVJournalEditCommands::cut);
    connect(m_copyAction, &QAction::triggered, this, &OVJournalEditCommands::copy);
    connect(m_pasteAction, &QAction::triggered, this, &OVJournalEditCommands::paste);
    connect(m_deleteAction, &QAction::triggered, this, &OVJournalEditCommands::deleteSelection);

    // One slot serves all the sources below. It takes no arguments, so those of focusChanged are
    // dropped, and repeated or simultaneous signals do no harm because nothing is accumulated.
    const auto validate = [this] { validateUserInterfaceItems(); };
    connect(&editMenu, &QMenu::aboutToShow, this, validate);
    connect(qApp, &QApplication::focusChanged, this, validate);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, validate);
    connect(&journal, &OVJournalController::selectionChanged, this, validate);
    connect(&journal, &OVJournalController::journalRebuilt, this, validate);
    connect(&activities, &OVActivitiesController::editStateChanged, this, validate);
    // No signal has come yet, so the first state is set here. The four actions must exist by now,
    // since the call dereferences them.
    validateUserInterfaceItems();
}

void OVJournalEditCommands::copy()
{
    Log::info(lcJournal, QStringLiteral("Copy"));
    if (activitiesHaveFocus())
        m_activities.copy();
    else
        m_journal.copyConsumedFoods();
}

void OVJournalEditCommands::cut()
{
    Log::info(lcJournal, QStringLiteral("Cut"));
    if (activitiesHaveFocus())
        m_activities.cut();
    else if (consumedFoodsSelected())
        m_journal.cutConsumedFoods();
}

void OVJournalEditCommands::paste()
{
    Log::info(lcJournal, QStringLiteral("Paste"));
    const bool activities = m_activities.pasteboardHasActivities();
    const bool consumedFoods = m_journal.pasteboardHasConsumedFoods();
    // With the activities focused, activities on the clipboard win, but foods alone still go to
    // the journal through the second branch. Elsewhere foods win when both are there, and
    // activities are pasted only when there are no foods. With neither, nothing happens.
    if (activitiesHaveFocus() ? activities : !consumedFoods && activities)
        m_activities.paste();
    else if (consumedFoods)
        m_journal.doPasteConsumedFoods();
}

void OVJournalEditCommands::deleteSelection()
{
    Log::info(lcJournal, QStringLiteral("Delete"));
    if (activitiesHaveFocus())
        m_activities.deleteActivity();
    else if (consumedFoodsSelected())
        m_journal.deleteConsumedFoods();
}

void OVJournalEditCommands::validateUserInterfaceItems()
{
    m_cutAction->setEnabled(cutCopyEnabled());
    m_copyAction->setEnabled(cutCopyEnabled());
    m_pasteAction->setEnabled(pasteEnabled());
    m_deleteAction->setEnabled(deleteEnabled());
}

bool OVJournalEditCommands::activitiesHaveFocus() const
{
    // A missing outline counts as not focused. Focus in a child widget of the outline does not
    // count either.
    const QWidget* outline = m_activities.activitiesOutlineView();
    return outline && outline->hasFocus();
}

bool OVJournalEditCommands::consumedFoodsSelected() const
{
    // While the food list stands in its place the journal's selection is out of sight.
    return m_journal.outlineView()->isVisible() && !m_journal.selectedConsumedFoods().isEmpty();
}

bool OVJournalEditCommands::cutCopyEnabled() const
{
    return activitiesHaveFocus() ? m_activities.cutCopyEnabled() : consumedFoodsSelected();
}

// The focus plays no part, because paste() falls back to the other kind when the preferred one is
// absent.
bool OVJournalEditCommands::pasteEnabled() const
{
    return m_journal.pasteboardHasConsumedFoods() || m_activities.pasteboardHasActivities();
}

bool OVJournalEditCommands::deleteEnabled() const
{
    return activitiesHaveFocus() ? m_activities.activityDeleteEnabled() : consumedFoodsSelected();
}
