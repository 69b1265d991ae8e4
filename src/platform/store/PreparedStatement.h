#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One compiled SQL statement of a connection, kept for reuse. Parameters are bound as column values (qint64,
// double, QString, QByteArray, bool, or null); errors throw SQLite::Exception.
class PreparedStatement
{
public:
    PreparedStatement(sqlite3* database, const QString& sql);
    ~PreparedStatement();

    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    const QString& sql() const { return m_sql; }

    // Ends any running step and clears the bindings, ready for a new execution.
    void reset();
    // Only the first half of reset(): the bindings stay, for a caller that binds every parameter anew.
    void rewind();
    // Binds the 1-based parameter.
    void bind(int index, const QVariant& columnValue);
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString& text);
    void bindBlob(int index, const QByteArray& data);
    void bindNull(int index);

    // True while there is a row to read.
    bool step();
    // Runs a statement that returns no rows; gives the number of rows it changed.
    int execute();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    qint64 int64At(int column) const;
    double doubleAt(int column) const;
    QString textAt(int column) const;
    QByteArray blobAt(int column) const;

private:
    void check(int result) const;

    sqlite3* m_database;
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
};

} // namespace store
