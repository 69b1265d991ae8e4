/*
 * Runs the read on a separate thread and keeps its outcome, names or error, in a future.
 * takeNames() empties that future, and the destructor waits only while it still holds one.
 */
#include "journal/OVStoredFoodNamesReader.h"

#include "platform/foundation/AssertionFailure.h"

OVStoredFoodNamesReader::OVStoredFoodNamesReader(const QString& storePath, const QList<qint64>& databaseKeys,
                                                 QObject* parent)
    : QObject(parent)
{
    m_result = std::async(std::launch::async, [this, storePath, databaseKeys] {
        Result result;
        result.names = OVStoredFoodNames::read(storePath, databaseKeys, &result.error);
        // The destructor waits for this thread, so the reader is still there; the signal is queued to its thread.
        QMetaObject::invokeMethod(this, &OVStoredFoodNamesReader::finished, Qt::QueuedConnection);
        // finished() may be handled before this return is done; takeNames() then waits the short
        // rest in get().
        return result;
    });
}

OVStoredFoodNamesReader::~OVStoredFoodNamesReader()
{
    if (m_result.valid())
        m_result.wait();
}

std::optional<OVStoredFoodNames> OVStoredFoodNamesReader::takeNames(Error* error)
{
    OV_ASSERT(m_result.valid(), QStringLiteral("the names are taken once"));
    // get() leaves the future invalid, hence the single call.
    Result result = m_result.get();
    if (!result.names && error)
        *error = result.error;
    return std::move(result.names);
}
