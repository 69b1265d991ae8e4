/*
 * Builds the store that the tests run on and gives them short ways to fill, save and inspect it.
 * SetUp() makes the model, openStore() uses it to create the coordinator and then the context, and
 * the record helpers need that context. The SQL helpers need just the path and open a connection
 * for each call, so they see what was committed and hold no lock between calls.
 */
#include "StoreFixture.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/Predicate.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QFile>

void StoreFixture::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    m_model = TestModel::current();
}

void StoreFixture::openStore()
{
    m_coordinator = std::make_unique<store::StoreCoordinator>(*m_model, TestModel::olderModels());
    Error error;
    // A failed assertion leaves this function alone, not the calling test, and m_context is then
    // not created.
    ASSERT_TRUE(m_coordinator->addStore(storePath(), {}, &error)) << error.description().toStdString();
    m_context = std::make_unique<store::ObjectContext>(*m_coordinator);
}

void StoreFixture::closeStore()
{
    // The context was built on the coordinator and so has to go first.
    m_context.reset();
    m_coordinator.reset();
}

RecordingRecord* StoreFixture::insert(const QString& entity, const QVariantMap& values)
{
    auto* record = recording(m_context->insertObject(entity));
    // Values are set in key order, as QVariantMap is sorted; recorded events follow that order.
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        record->setValue(value.key(), value.value());
    return record;
}

RecordingRecord* StoreFixture::insertParent(const QString& name, int rank)
{
    return insert(QStringLiteral("Parent"), {{QStringLiteral("name"), name}, {QStringLiteral("rank"), rank}});
}

void StoreFixture::saveOrFail()
{
    Error error;
    ASSERT_TRUE(m_context->save(&error)) << error.description().toStdString();
}

QList<store::ManagedObject*> StoreFixture::fetch(const QString& entity, const QString& predicate,
                                                 const QVariantList& arguments)
{
    store::FetchRequest request(entity);
    if (!predicate.isEmpty())
        request.predicate = store::Predicate::format(predicate, arguments);
    Error error;
    const auto records = m_context->execute(request, &error);
    // A failed fetch marks the test as failed but lets it go on with an empty list.
    EXPECT_TRUE(records.has_value()) << error.description().toStdString();
    return records.value_or(QList<store::ManagedObject*>());
}

void StoreFixture::executeSql(const QString& sql) const
{
    // The last argument lets SQLite wait up to 5000 ms for a lock held by another connection.
    SQLite::Database database(storePath().toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
    database.exec(sql.toStdString());
}

QVariant StoreFixture::queryValue(const QString& sql) const
{
    SQLite::Database database(storePath().toStdString(), SQLite::OPEN_READONLY, 5000);
    SQLite::Statement query(database, sql.toStdString());
    // No row and a NULL in the first column both give an invalid QVariant.
    if (!query.executeStep() || query.getColumn(0).isNull())
        return {};
    const SQLite::Column column = query.getColumn(0);
    if (column.isInteger())
        return qint64(column.getInt64());
    if (column.isFloat())
        return column.getDouble();
    return QString::fromStdString(column.getString());
}

QStringList StoreFixture::queryColumn(const QString& sql) const
{
    SQLite::Database database(storePath().toStdString(), SQLite::OPEN_READONLY, 5000);
    SQLite::Statement query(database, sql.toStdString());
    QStringList values;
    // NULL becomes the text "NULL", so each row keeps its place in the list.
    while (query.executeStep())
        values.append(query.getColumn(0).isNull() ? QStringLiteral("NULL")
                                                  : QString::fromStdString(query.getColumn(0).getString()));
    return values;
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
