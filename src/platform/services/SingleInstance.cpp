/*
 * Decides by a lock file in the data folder whether this process owns the folder, and passes the
 * paths to open from a later start to the owner. claim() tries the lock first: the winner opens
 * the local server, and a loser connects to it under the same folder-derived name. A request is
 * one compact JSON array of absolute paths, and the closing of the connection marks its end. The
 * owner then parses it and emits openRequested().
 */
#include "platform/services/SingleInstance.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace {

const QString lockFileName = QStringLiteral("instance.lock");

// The owner takes the lock before it listens: a start in between tries a little longer.
constexpr int connectAttempts = 20;
constexpr int connectWaitMilliseconds = 100;
constexpr int transferWaitMilliseconds = 2000;

QByteArray requestFor(const QStringList& paths)
{
    // The owner has a current folder of its own, so a relative path would mean another file there.
    QJsonArray absolute;
    for (const QString& path : paths)
        absolute.append(QFileInfo(path).absoluteFilePath());
    return QJsonDocument(absolute).toJson(QJsonDocument::Compact);
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameForFolder(const QString& folder)
{
    // Cleaning makes "/data/app/" and "/data/x/../app" both "/data/app", so these spellings share
    // one digest. Its first 24 hex digits (12 bytes) keep the name short, as local socket paths
    // are limited in length.
    const QByteArray path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24);
    return QCoreApplication::applicationName() + u'-' + QString::fromLatin1(digest);
}

SingleInstance::Claim SingleInstance::claim(const QStringList& paths)
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(lockFileName));
    // The lock lasts as long as this process does, however long it runs.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Claim::Owner;
    }
    // Only LockFailedError means that another process holds the lock. After other errors, such as
    // a folder without write permission, the process goes on as owner but opens no server.
    if (m_lock->error() != QLockFile::LockFailedError) {
        Log::warning(lcApp, QStringLiteral("The data folder cannot be locked; a second start would not be kept out."));
        return Claim::Owner;
    }
    m_lock.reset();
    return handOver(paths) ? Claim::HandedOver : Claim::Unreachable;
}

bool SingleInstance::listen()
{
    const QString name = serverNameForFolder(m_folder);
    // A socket left behind by an owner that ended without closing it: the lock says no one listens on it.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        Log::warning(lcApp, QStringLiteral("Cannot listen for later starts: %1").arg(m_server->errorString()));
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] { readRequest(socket); });
    });
    return true;
}

bool SingleInstance::handOver(const QStringList& paths) const
{
    const QString name = serverNameForFolder(m_folder);
    // A missing socket can fail at once, so the pause below does the waiting: 20 rounds of 100 ms
    // give at least 2 seconds, and about 4 when each connect also uses its full wait.
    for (int attempt = 0; attempt < connectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(connectWaitMilliseconds)) {
            socket.write(requestFor(paths));
            socket.disconnectFromServer();
            // Closing may already have finished, and waitForDisconnected() would then return false
            // although the request was sent.
            return socket.state() == QLocalSocket::UnconnectedState ||
                   socket.waitForDisconnected(transferWaitMilliseconds);
        }
        QThread::msleep(connectWaitMilliseconds);
    }
    return false;
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    // The socket is still emitting disconnected() here, so it may only be deleted once control is
    // back in the event loop.
    socket->deleteLater();
    const QJsonDocument request = QJsonDocument::fromJson(socket->readAll());
    if (!request.isArray()) {
        Log::warning(lcApp, QStringLiteral("An unreadable request of a later start was ignored."));
        return;
    }
    QStringList paths;
    for (const QJsonValue& path : request.array()) {
        if (path.isString())
            paths.append(path.toString());
    }
    // An empty array still emits, with no paths.
    emit openRequested(paths);
}
