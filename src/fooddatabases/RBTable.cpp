#include "fooddatabases/RBTable.h"

#include "platform/foundation/AssertionFailure.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TextDecoding.h"

#include <QFile>
#include <QSet>
#include <QStringTokenizer>

#include <algorithm>

namespace {

constexpr qsizetype initialRowCapacity = 10000;
constexpr qsizetype initialColumnNameCapacity = 100;

bool fail(Error* target, RBTable::ReadError code, const QString& message, QVariantMap userInfo)
{
    if (target)
        *target = Error(QStringLiteral("Orvella"), code, message, std::move(userInfo));
    return false;
}

// The pivot files every value under its key and code, so neither may be missing.
const QString& requireText(const RBTable::Entry& entry)
{
    OV_ASSERT(entry.has_value(), QStringLiteral("Key and code entries must not be null."));
    return *entry;
}

bool holdsNullMarker(const RBTable::Row& row)
{
    return std::any_of(row.begin(), row.end(), [](const RBTable::Entry& entry) { return !entry.has_value(); });
}

} // namespace

RBTable::RBTable(QString name, const QStringList& columns)
    : m_name(std::move(name))
    , m_columnToIndexMapping(indexForColumnDictionaryFromColumns(columns))
{
    m_tableContents.reserve(initialRowCapacity);
}

RBTable::RBTable(const QString& path, QString name, const QStringList& columns, Error* error)
    : RBTable(std::move(name), columns)
{
    const bool imported = importContentsFromFile(path, error);
    OV_ASSERT(imported, QStringLiteral("file does not exist."));
}

RBTable RBTable::tableWithName(QString name, const QStringList& columns)
{
    return RBTable(std::move(name), columns);
}

RBTable RBTable::tableWithContentsOfFile(const QString& path, QString name, const QStringList& columns, Error* error)
{
    return RBTable(path, std::move(name), columns, error);
}

QHash<QString, int> RBTable::indexForColumnDictionaryFromColumns(const QStringList& columns)
{
    OV_ASSERT(!columns.isEmpty(), QStringLiteral("A table needs at least one column."));
    QHash<QString, int> mapping;
    mapping.reserve(columns.size());
    for (int index = 0; index < columns.size(); ++index)
        mapping.insert(columns[index], index);
    return mapping;
}

bool RBTable::importContentsFromFile(const QString& path, Error* error)
{
    Log::write(QStringLiteral("Importing entries from %1").arg(path));

    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) // failing to open sets an error too
        return fail(error, FileNotReadable,
                    QStringLiteral("The file “%1” could not be read: %2.").arg(path, file.errorString()),
                    {{QStringLiteral("path"), path}});

    int badLine = 0;
    const std::optional<QString> text = TextDecoding::decodeUtf8(bytes, &badLine);
    if (!text)
        return fail(error, InvalidText,
                    QStringLiteral("The file “%1” is not valid UTF-8 text: line %2 holds an invalid byte.")
                        .arg(path)
                        .arg(badLine),
                    {{QStringLiteral("path"), path}, {QStringLiteral("line"), badLine}});

    // Only the line feed ends a line: a carriage return before it stays in the line's last field.
    int lineNumber = 0;
    int imported = 0;
    for (QStringView line : QStringTokenizer(*text, u'\n')) {
        Row fields = fieldsOfLine(line, ++lineNumber);
        if (fields.empty())
            continue;
        m_tableContents.push_back(std::move(fields));
        ++imported;
    }

    Log::write(QStringLiteral("\nImport successful. Imported %1 entries.").arg(imported));
    return true;
}

RBTable::Row RBTable::entriesFromString(const QString& line) const
{
    return fieldsOfLine(line, 0);
}

RBTable::Row RBTable::fieldsOfLine(QStringView line, int lineNumber) const
{
    QString withoutTildes;
    if (line.contains(u'~')) {
        withoutTildes = line.toString().remove(u'~');
        line = withoutTildes;
    }
    if (line.isEmpty())
        return {};

    const QList<QStringView> fields = line.split(m_separator);
    if (fields.size() != numberOfColumns()) {
        const QString where = lineNumber > 0 ? QStringLiteral("line %1").arg(lineNumber) : QStringLiteral("a line");
        Log::write(QStringLiteral("Discarded %1: expected %2 fields, read %3.")
                       .arg(where)
                       .arg(numberOfColumns())
                       .arg(fields.size()));
        return {};
    }

    Row row;
    row.reserve(fields.size());
    for (QStringView field : fields)
        row.emplace_back(field.toString());
    return row;
}

QStringList RBTable::columns() const
{
    QStringList names = m_columnToIndexMapping.keys();
    std::sort(names.begin(), names.end(), [this](const QString& left, const QString& right) {
        return m_columnToIndexMapping.value(left) < m_columnToIndexMapping.value(right);
    });
    return names;
}

int RBTable::indexForColumn(const QString& column) const
{
    return m_columnToIndexMapping.value(column, -1);
}

int RBTable::indexForExistingColumn(const QString& column) const
{
    const int index = indexForColumn(column);
    OV_ASSERT(index >= 0, QStringLiteral("Column not found."));
    return index;
}

RBTable::Entry RBTable::entryInRow(int row, const QString& column) const
{
    const int index = indexForColumn(column);
    const Row& entries = entriesForRow(row);
    if (index < 0)
        return std::nullopt;
    return entries.at(index);
}

RBTable::Row& RBTable::entriesForRow(int row)
{
    return m_tableContents.at(row);
}

const RBTable::Row& RBTable::entriesForRow(int row) const
{
    return m_tableContents.at(row);
}

void RBTable::replaceEntryInRow(int row, const QString& column, Entry entry)
{
    const int index = indexForExistingColumn(column);
    OV_ASSERT(row >= 0 && row < numberOfRows(), QStringLiteral("Out of bounds!"));
    m_tableContents[row].at(index) = std::move(entry);
}

int RBTable::addRow()
{
    m_tableContents.emplace_back(numberOfColumns());
    return numberOfRows() - 1;
}

int RBTable::addRowWithEntries(const Row& entries)
{
    OV_ASSERT(static_cast<int>(entries.size()) == numberOfColumns(),
              QStringLiteral("Number of entries to insert must be the same as number of columns."));
    m_tableContents.push_back(entries);
    return numberOfRows() - 1;
}

void RBTable::removeRow(int row)
{
    entriesForRow(row); // throws for a row out of range, like every other row access
    m_tableContents.erase(m_tableContents.begin() + row);
}

bool RBTable::hasNullEntryInRow(int row) const
{
    return holdsNullMarker(entriesForRow(row));
}

RBTable RBTable::tableByExpandingRowsToColumns(const QString& codeColumn, const QString& keyColumn,
                                               const QString& valueColumn,
                                               const QHash<QString, QString>& columnNamesMapping) const
{
    const int codeIndex = indexForExistingColumn(codeColumn);
    const int keyIndex = indexForExistingColumn(keyColumn);
    const int valueIndex = indexForExistingColumn(valueColumn);
    const auto columnNameForCode = [&columnNamesMapping](const QString& code) {
        return columnNamesMapping.value(code, code);
    };

    QStringList newColumns{keyColumn};
    QSet<QString> collected;
    collected.reserve(initialColumnNameCapacity);
    for (const Row& row : m_tableContents) {
        const QString name = columnNameForCode(requireText(row.at(codeIndex)));
        if (!collected.contains(name)) {
            collected.insert(name);
            newColumns.append(name);
        }
    }
    Log::write(QStringLiteral("Count: %1. ColumnNames: (%2)").arg(newColumns.size()).arg(newColumns.join(u", ")));

    RBTable expanded(m_name, newColumns);
    QHash<QString, int> rowForKey;
    rowForKey.reserve(initialRowCapacity);
    for (const Row& row : m_tableContents) {
        const QString& key = requireText(row.at(keyIndex));
        auto found = rowForKey.constFind(key);
        if (found == rowForKey.constEnd()) {
            found = rowForKey.insert(key, expanded.addRow());
            expanded.replaceEntryInRow(*found, keyColumn, key);
        }
        expanded.replaceEntryInRow(*found, columnNameForCode(requireText(row.at(codeIndex))), row.at(valueIndex));
    }

    const auto rowsWithNullEntries =
        std::count_if(expanded.m_tableContents.begin(), expanded.m_tableContents.end(), holdsNullMarker);
    Log::write(QStringLiteral("Expansion completed. New table has %1 columns and %2 rows. %3 rows with null entries.")
                   .arg(expanded.numberOfColumns())
                   .arg(expanded.numberOfRows())
                   .arg(static_cast<int>(rowsWithNullEntries)));
    return expanded;
}
