#pragma once

#include <QObject>
#include <QString>

#include <atomic>

namespace SQLite {
class Exception;
}

namespace store {

// Damage that SQLite finds in the store's pages while a context reads or writes them, which opening the store
// does not see. Every context of the coordinator notes what its statements throw; the first damage is announced
// once, from the thread that found it.
class StoreDamageReport : public QObject
{
    Q_OBJECT

public:
    // Whether SQLite's error tells of a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB).
    static bool isDamage(const SQLite::Exception& exception);

    // Announces the exception through damaged() when it is the first damage of the store.
    void note(const SQLite::Exception& exception, const QString& storePath);
    bool damageFound() const { return m_found; }

signals:
    // `reason` is SQLite's own message.
    void damaged(const QString& storePath, const QString& reason);

private:
    std::atomic<bool> m_found = false;
};

} // namespace store
