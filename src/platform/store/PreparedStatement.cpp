/*
 * Wraps one SQLite statement from compilation to release and turns SQLite error codes into
 * exceptions. A run binds parameters, calls step() until it returns false or execute(), and reads
 * columns while step() has returned true. Before binding again, reset() or rewind() must end the
 * run, because SQLite refuses to bind on a statement that is still being stepped.
 */
#include "platform/store/PreparedStatement.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

namespace store {

// If compilation fails, check() throws and the destructor does not run; nothing leaks, since
// SQLite leaves the statement pointer null on error.
PreparedStatement::PreparedStatement(sqlite3* database, const QString& sql)
    : m_database(database)
    , m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    check(sqlite3_prepare_v3(m_database, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_statement,
                             nullptr));
}

// Must run before the connection is closed, as SQLite does not fully close a connection with open
// statements.
PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_statement);
}

// Fits only calls that report success as SQLITE_OK; step() has two other good results and tests
// them itself.
void PreparedStatement::check(int result) const
{
    if (result != SQLITE_OK)
        throw SQLite::Exception(m_database, result);
}

void PreparedStatement::reset()
{
    // The result of reset repeats the error of the last step, which the caller has already seen.
    sqlite3_reset(m_statement);
    // SQLite's reset keeps the bindings. Clearing them makes a parameter left unbound NULL instead
    // of the previous run's value.
    sqlite3_clear_bindings(m_statement);
}

void PreparedStatement::rewind()
{
    sqlite3_reset(m_statement);
}

void PreparedStatement::bind(int index, const QVariant& columnValue)
{
    if (!columnValue.isValid() || columnValue.isNull()) {
        bindNull(index);
        return;
    }
    switch (columnValue.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        check(sqlite3_bind_double(m_statement, index, columnValue.toDouble()));
        break;
    case QMetaType::QString: {
        const QByteArray text = columnValue.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array is
        // gone before the statement runs.
        check(sqlite3_bind_text64(m_statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray data = columnValue.toByteArray();
        // A zero-length blob is still a blob, not null.
        check(sqlite3_bind_blob64(m_statement, index, data.isEmpty() ? "" : data.constData(),
                                  sqlite3_uint64(data.size()), SQLITE_TRANSIENT));
        break;
    }
    default:
        // Integers and booleans end up here, so true is bound as 1.
        bindInt64(index, columnValue.toLongLong());
        break;
    }
}

void PreparedStatement::bindInt64(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

void PreparedStatement::bindDouble(int index, double value)
{
    check(sqlite3_bind_double(m_statement, index, value));
}

void PreparedStatement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    check(sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}

void PreparedStatement::bindBlob(int index, const QByteArray& data)
{
    // A zero-length blob is still a blob, not null.
    check(sqlite3_bind_blob64(m_statement, index, data.isEmpty() ? "" : data.constData(), sqlite3_uint64(data.size()),
                              SQLITE_TRANSIENT));
}

void PreparedStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_statement, index));
}

bool PreparedStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw SQLite::Exception(m_database, result);
}

int PreparedStatement::execute()
{
    while (step()) {
    }
    // SQLite keeps this count per connection and updates it only for INSERT, UPDATE and DELETE, so
    // it means nothing after other statements.
    return sqlite3_changes(m_database);
}

int PreparedStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString PreparedStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

// Ask this before reading a value: int64At() gives 0 for NULL just as for a stored 0. Columns
// count from 0, unlike parameters.
bool PreparedStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 PreparedStatement::int64At(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double PreparedStatement::doubleAt(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString PreparedStatement::textAt(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The size must be asked after the text, because fetching the text may convert the value and
    // change its byte count.
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QByteArray PreparedStatement::blobAt(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    // Copies the bytes, since SQLite's pointer is valid only until the next step or reset. A
    // zero-length blob and NULL look alike here; isNull() tells them apart.
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

} // namespace store
