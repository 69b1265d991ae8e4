/*
 * Runs the steps of quitting in a fixed order: commit the open editor, save the store, ask about a
 * failure, then write the user and the change log. Only the save and the answer to its failure
 * decide the reply; the later writes do not affect it.
 */
#include "journal/ui/OVQuitSequence.h"

#include "model/OVChangesManager.h"
#include "model/OVUserManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"

#include <QApplication>
#include <QWidget>

// Keeps the pointer and the references as they are, so the context, users and changes must outlive
// this object.
OVQuitSequence::OVQuitSequence(store::ObjectContext* context, OVUserManager& users, OVChangesManager& changes,
                               QString applicationSupportFolder)
    : m_context(context)
    , m_users(users)
    , m_changes(changes)
    , m_applicationSupportFolder(std::move(applicationSupportFolder))
{}

OVQuitSequence::Reply OVQuitSequence::applicationShouldTerminate(const SaveFailureQuestion& askUser)
{
    const Reply reply = m_context ? saveContext(askUser) : Reply::TerminateNow;
    writeUserAndChanges();
    return reply;
}

OVQuitSequence::Reply OVQuitSequence::askWhetherToQuitAnyway(const Error& error, QObject* window)
{
    // A presentation that recovered from the error leaves the application running.
    if (Presenter::shared().presentError(error, window))
        return Reply::TerminateCancel;
    Alert alert;
    alert.messageText =
        StringTable::localizedString(QStringLiteral("Could not save changes while quitting. Quit anyway?"));
    alert.buttons = {StringTable::localizedString(QStringLiteral("Quit anyway")),
                     StringTable::localizedString(QStringLiteral("Cancel"))};
    // The answer is the position of the button pressed: 0 is "Quit anyway", and any other result
    // keeps the application running.
    return Presenter::shared().runModalAlert(alert) == 0 ? Reply::TerminateNow : Reply::TerminateCancel;
}

OVQuitSequence::Reply OVQuitSequence::saveContext(const SaveFailureQuestion& askUser)
{
    // An editor commits what it holds when it loses the focus.
    if (QWidget* editor = QApplication::focusWidget())
        editor->clearFocus();
    // Checked only after the focus is cleared, as the editor's commit may be the only change there
    // is.
    if (!m_context->hasChanges())
        return Reply::TerminateNow;
    Error error;
    if (m_context->save(&error))
        return Reply::TerminateNow;
    // Logged before the question, so the failure is on record whatever the user answers.
    for (const QString& line : error.logLines())
        Log::warning(lcJournal, line);
    return askUser(error);
}

void OVQuitSequence::writeUserAndChanges()
{
    m_users.saveCurrentUser();
    // Synchronized after the user is saved, so that defaults set by that step are included.
    UserDefaults::standardUserDefaults().synchronize();
    m_changes.saveToFileInDirectory(m_applicationSupportFolder);
}
