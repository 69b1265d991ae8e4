/*
 * Keeps passwords in the desktop's secret service by running QtKeychain jobs on a thread of their
 * own. Each store method goes through runJob(), which builds the job on that thread, waits for it
 * and hands the finished job to a lambda. The caller is blocked meanwhile, so the lambdas can
 * write straight to its local variables and to `*error`. Failures pass through report() to
 * keychainError(), which asks the session bus for the cause when QtKeychain's own code is too
 * vague.
 */
#include "platform/services/KeychainCredentialStore.h"

#include "platform/foundation/StringTable.h"

#include <qt6keychain/keychain.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QThread>

#include <functional>

namespace {

// QtKeychain queues its jobs in one executor object that belongs to the thread of the first job and finishes
// each job through that thread's events: all jobs must run on one thread that lives as long as the process.
class KeychainThread
{
public:
    // Built by the first call; C++ lets only one thread initialise a local static while others
    // wait.
    static KeychainThread& instance()
    {
        static KeychainThread thread;
        return thread;
    }

    // The event loop must have ended before m_context goes: an object may be deleted from a
    // foreign thread only when its own thread no longer delivers events to it.
    ~KeychainThread()
    {
        m_thread.quit();
        m_thread.wait();
        delete m_context;
    }

    // A blocking queued call to the caller's own thread would deadlock, so work that is already on
    // the keychain thread runs directly. In the other case the caller sleeps until `work` has
    // returned, which keeps everything it captured by reference alive.
    void run(const std::function<void()>& work)
    {
        if (QThread::currentThread() == &m_thread)
            work();
        else
            QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
    }

private:
    KeychainThread()
        : m_context(new QObject)
    {
        m_thread.setObjectName(QStringLiteral("Keychain"));
        // Calls queued for m_context run in the thread it belongs to, so it has to move there; the
        // QThread object itself stays with the thread that created it.
        m_context->moveToThread(&m_thread);
        m_thread.start();
    }

    QThread m_thread;
    QObject* m_context;
};

// The secret-service backend reports a missing session bus or service only as a text in the desktop's
// language, so ask the bus itself (QtKeychain talks D-Bus, so its library brings QtDBus along).
bool isSecretServiceMissing()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Only a name that has an owner on the bus right now counts; a service that the bus could
    // start on demand is still missing here.
    return !bus.isConnected() || !bus.interface() ||
           !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

// New items go into the collection the alias "default" names (the login keyring); a keyring that was never
// unlocked with a login password has none, and then only writing fails, with a text about a missing object.
bool hasDefaultCollection()
{
    const QString service = QStringLiteral("org.freedesktop.secrets");
    const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
    const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusReply<QDBusObjectPath> alias =
        bus.call(QDBusMessage::createMethodCall(service, servicePath, serviceInterface, QStringLiteral("ReadAlias"))
                 << QStringLiteral("default"));
    // The service answers "/" for an alias that names nothing. That is a valid reply, so it needs
    // a test of its own.
    if (!alias.isValid() || alias.value().path() == QStringLiteral("/"))
        return false;
    // An alias alone is not enough: its path must also be among the collections the service lists.
    const QDBusReply<QDBusVariant> collections =
        bus.call(QDBusMessage::createMethodCall(service, servicePath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                QStringLiteral("Get"))
                 << serviceInterface << QStringLiteral("Collections"));
    // Properties.Get wraps its answer in a D-Bus variant, which has to be opened before the cast
    // to a list of paths.
    return collections.isValid() &&
           qdbus_cast<QList<QDBusObjectPath>>(collections.value().variant()).contains(alias.value());
}

Error noSecretServiceError(const QString& reason)
{
    return Error(CredentialStore::errorDomain, CredentialStore::NoSecretService,
                 QStringLiteral("No secret service is running, so Orvella cannot keep passwords."),
                 {{QStringLiteral("reason"), reason}});
}

Error noLoginCollectionError(const QString& reason)
{
    return Error(CredentialStore::errorDomain, CredentialStore::NoLoginCollection,
                 StringTable::localizedString(QStringLiteral("OV_Keychain_NoLoginCollection")),
                 {{QStringLiteral("reason"), reason}});
}

// The order of the tests matters. Without a service hasDefaultCollection() is false as well, so
// asking it first would blame the keyring for a service that is not there. Only OtherError, which
// says nothing about the cause, leads to questions on the bus.
Error keychainError(const QKeychain::Job& job)
{
    const bool missing = job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::NotImplemented ||
                         (job.error() == QKeychain::OtherError && isSecretServiceMissing());
    if (missing)
        return noSecretServiceError(job.errorString());
    if (job.error() == QKeychain::OtherError && !hasDefaultCollection())
        return noLoginCollectionError(job.errorString());
    switch (job.error()) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return Error(CredentialStore::errorDomain, CredentialStore::AccessDenied,
                     QStringLiteral("Orvella was not allowed to use the password store: %1").arg(job.errorString()));
    default:
        return Error(CredentialStore::errorDomain, CredentialStore::StoreFailed,
                     QStringLiteral("The password store failed: %1").arg(job.errorString()));
    }
}

// Runs the job on the keychain thread and waits for it; `finish` reads its result there.
template <typename JobType>
void runJob(const QString& service, const QString& account, const std::function<void(JobType&)>& prepare,
            const std::function<void(const JobType&)>& finish)
{
    KeychainThread::instance().run([&] {
        JobType job(service);
        // The job is a local variable; with auto-delete on, QtKeychain would also try to delete it
        // after it finished.
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(account);
        // Reading and deleting pass no `prepare`, and calling an empty std::function throws.
        if (prepare)
            prepare(job);
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        // This loop also delivers work that other threads queue for m_context, so a second job can
        // begin inside the wait of the first; the outer call then returns only after the inner
        // one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        finish(job);
    });
}

bool report(const QKeychain::Job& job, Error* error)
{
    if (job.error() == QKeychain::NoError)
        return true;
    if (error)
        *error = keychainError(job);
    return false;
}

} // namespace

bool KeychainCredentialStore::storePassword(const QString& service, const QString& account, const QString& password,
                                            Error* error)
{
    bool stored = false;
    runJob<QKeychain::WritePasswordJob>(
        service, account, [&](QKeychain::WritePasswordJob& job) { job.setTextData(password); },
        [&](const QKeychain::WritePasswordJob& job) { stored = report(job, error); });
    return stored;
}

std::optional<QString> KeychainCredentialStore::readPassword(const QString& service, const QString& account,
                                                             Error* error)
{
    std::optional<QString> password;
    runJob<QKeychain::ReadPasswordJob>(service, account, {}, [&](const QKeychain::ReadPasswordJob& job) {
        // A missing entry is an answer, not a failure: the result is empty and `*error` stays
        // untouched, which is how a caller tells the two apart.
        if (job.error() == QKeychain::EntryNotFound)
            return;
        if (report(job, error))
            password = job.textData();
    });
    return password;
}

bool KeychainCredentialStore::deletePassword(const QString& service, const QString& account, Error* error)
{
    bool deleted = false;
    runJob<QKeychain::DeletePasswordJob>(service, account, {}, [&](const QKeychain::DeletePasswordJob& job) {
        // An entry that is not there counts as deleted, so deleting twice succeeds; report() is
        // then skipped and sets no error.
        deleted = job.error() == QKeychain::EntryNotFound || report(job, error);
    });
    return deleted;
}

std::optional<Error> KeychainCredentialStore::unavailability()
{
    // The same order as in keychainError(), for the same reason.
    if (isSecretServiceMissing())
        return noSecretServiceError(QStringLiteral("org.freedesktop.secrets is not on the session bus"));
    if (!hasDefaultCollection())
        return noLoginCollectionError(QStringLiteral("the secret service has no default collection"));
    Error error;
    KeychainCredentialStore store;
    // The returned password does not matter, only `error`: EntryNotFound, the expected end, leaves
    // it null, while a refusal or another failure fills it.
    store.readPassword(QStringLiteral("de.brenwick.Orvella.probe"), QStringLiteral("probe"), &error);
    return error.isNull() ? std::nullopt : std::optional<Error>(error);
}
