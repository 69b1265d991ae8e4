#pragma once

#include <QString>

#include <functional>

class Error;
class OVChangesManager;
class OVUserManager;
class QObject;

namespace store {
class ObjectContext;
}

// What happens when the application is asked to quit: pending edits are committed and the store is saved; when
// the save fails, the user decides whether to quit anyway. Whatever the answer, the current user's id and the
// change log are written, so a cancelled quit loses nothing either.
class OVQuitSequence
{
public:
    enum class Reply
    {
        TerminateNow,
        TerminateCancel
    };
    // Asked after a failed save; answers whether to quit without the unsaved changes.
    using SaveFailureQuestion = std::function<Reply(const Error& error)>;

    // `context` may be null (no store): then there is nothing to save.
    OVQuitSequence(store::ObjectContext* context, OVUserManager& users, OVChangesManager& changes,
                   QString applicationSupportFolder);

    Reply applicationShouldTerminate(const SaveFailureQuestion& askUser);

    // The error presented on `window`: when the presentation recovered from it, quitting is cancelled; otherwise
    // the modal alert "Could not save changes while quitting. Quit anyway?" decides.
    static Reply askWhetherToQuitAnyway(const Error& error, QObject* window);

private:
    Reply saveContext(const SaveFailureQuestion& askUser);
    void writeUserAndChanges();

    store::ObjectContext* m_context;
    OVUserManager& m_users;
    OVChangesManager& m_changes;
    QString m_applicationSupportFolder;
};
