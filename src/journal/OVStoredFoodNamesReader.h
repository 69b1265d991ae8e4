#pragma once

#include "journal/OVStoredFoodNames.h"
#include "platform/foundation/Error.h"

#include <QList>
#include <QObject>
#include <QString>

#include <future>
#include <optional>

// Reads the stored food names (OVStoredFoodNames::read()) on a worker thread of its own, which it starts at once;
// finished() tells the thread that made the reader when they are read. Going away waits for the worker.
class OVStoredFoodNamesReader : public QObject
{
    Q_OBJECT

public:
    OVStoredFoodNamesReader(const QString& storePath, const QList<qint64>& databaseKeys, QObject* parent = nullptr);
    ~OVStoredFoodNamesReader() override;

    // The names, waiting for the worker while it reads; nullopt (and the error) when the store could not be read.
    // Only once.
    std::optional<OVStoredFoodNames> takeNames(Error* error);

signals:
    void finished();

private:
    struct Result
    {
        std::optional<OVStoredFoodNames> names;
        Error error;
    };

    std::future<Result> m_result;
};
