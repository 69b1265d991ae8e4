#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One process per data folder. The first process to claim the folder holds a lock file in it and listens on a
// local socket whose name derives from the folder; a later start finds the lock taken, hands the files it was
// asked to open to the running process over that socket and steps back. Main thread only.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Claim
    {
        Owner,      // this process owns the folder and listens for later starts
        HandedOver, // another process owns it and has been given the paths
        Unreachable // another process holds the lock but did not answer
    };

    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The same name for the same folder, another one for every other folder.
    static QString serverNameForFolder(const QString& folder);

    // Relative paths are made absolute against the current folder before they are handed over.
    Claim claim(const QStringList& paths);

signals:
    // A later start asked this process to open these files (possibly none): it wants the window in front.
    void openRequested(const QStringList& paths);

private:
    bool listen();
    bool handOver(const QStringList& paths) const;
    void readRequest(QLocalSocket* socket);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
