/*
 * Holds a table of optional texts, read from separated text files or filled row by row, and can
 * turn key, code and value rows into one wide row per key. Both ways of reading a file go through
 * readRows(), which checks the whole file first and then hands each accepted row to a callback.
 * Both forms of the expansion end in pivot(), which sees its source through an accessor function.
 * Within a read, equal fields share their text, to save memory on large files.
 */
#include "fooddatabases/RBTable.h"

#include "fooddatabases/RBSharedFieldTexts.h"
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

// Returns false so that a caller can return its result directly. With a null target the details
// are dropped and just the false remains.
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

// One row of a pivot's source: the entries of its key, code and value columns.
struct PivotedEntries
{
    QString key;
    QString code;
    RBTable::Entry value;
};

// Refers into the source instead of copying, as pivot() asks for each source row twice. It is
// valid while the source rows stay unchanged.
struct PivotedEntriesView
{
    const QString& key;
    const QString& code;
    const RBTable::Entry& value;
};

bool holdsNullMarker(const RBTable::Row& row)
{
    // An empty text is an entry like any other; only a missing one counts as null.
    return std::any_of(row.begin(), row.end(), [](const RBTable::Entry& entry) { return !entry.has_value(); });
}

// The line with every "~" deleted: the line itself when it has none, otherwise `buffer` refilled, which keeps its
// capacity from line to line.
QStringView withoutTildes(QStringView line, QString& buffer)
{
    if (std::find(line.begin(), line.end(), u'~') == line.end()) // cheaper than contains() on a short line
        return line;
    buffer.resize(0);
    for (QStringView part : QStringTokenizer(line, u'~', Qt::SkipEmptyParts))
        buffer.append(part);
    // The view points into the buffer, so the fields must be copied out before the next line
    // refills it. "~a~^~b~" becomes "a^b".
    return buffer;
}

// Calls `visit` with each part of `text`, the same parts QStringView::split(separator) gives with empty parts kept,
// without building a list of them.
template <typename Visit> void forEachPart(QStringView text, QStringView separator, Visit visit)
{
    // Fields are short, so the call overhead of QStringView::indexOf() outweighs the search for one character.
    const auto find = [text, separator](qsizetype from) -> qsizetype {
        if (separator.size() != 1)
            return text.indexOf(separator, from);
        const auto found = std::find(text.begin() + from, text.end(), separator.front());
        return found == text.end() ? -1 : found - text.begin();
    };
    qsizetype start = 0;
    qsizetype skip = 0; // an empty separator matches before every character, but only once at each place
    // With ";" as separator, "a;b;" gives "a", "b" and a final empty part. With an empty
    // separator, "ab" gives an empty part, "a", "b" and another empty part; without `skip` the
    // search would find the same place again and not end.
    for (qsizetype end = find(0); end != -1; end = find(start + skip)) {
        visit(text.sliced(start, end - start));
        start = end + separator.size();
        skip = separator.isEmpty() ? 1 : 0;
    }
    visit(text.sliced(start));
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
    // Any failed read ends in the assertion below, not just a missing file. The error is filled
    // before that.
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
    // A column's index is its position in the list. The names must be distinct, as a repeated one
    // would keep its last index alone.
    for (int index = 0; index < columns.size(); ++index)
        mapping.insert(columns[index], index);
    return mapping;
}

// Appends to the rows already there, the last of which serves as the row above the first line. A
// file that fails its checks adds no row.
bool RBTable::importContentsFromFile(const QString& path, Error* error, LastLine lastLine)
{
    return readRows(path, error, lastLine, m_tableContents.empty() ? nullptr : &m_tableContents.back(),
                    [this](Row&& row) {
                        m_tableContents.push_back(std::move(row));
                        // Taken after the push, which may move all rows to new memory. The pointer
                        // is used for the next line and replaced after the next push.
                        return &m_tableContents.back();
                    });
}

// `take` receives each accepted row and returns the row to compare the next line with, or null for
// none. All failures are found before the first call, so `take` sees nothing of a refused file.
// Discarded lines do not make the read fail.
bool RBTable::readRows(const QString& path, Error* error, LastLine lastLine, const Row* rowAbove,
                       const std::function<const Row*(Row&&)>& take)
{
    Log::info(lcFoodDatabases, QStringLiteral("Importing entries from %1").arg(path));

    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Asked after readAll(), so that a read that breaks off midway is refused as well as a file
    // that does not open.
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
    if (lastLine == LastLine::MustEndWithLineFeed && !text->isEmpty() && !text->endsWith(u'\n')) {
        const int cutLine = static_cast<int>(text->count(u'\n')) + 1;
        return fail(
            error, LastLineCutOff,
            QStringLiteral("The file “%1” is cut off: its last line, line %2, has no line end.").arg(path).arg(cutLine),
            {{QStringLiteral("path"), path}, {QStringLiteral("line"), cutLine}});
    }

    // Only the line feed ends a line: a carriage return before it stays in the line's last field.
    QString lineBuffer;
    RBSharedFieldTexts sharedTexts(numberOfColumns());
    int lineNumber = 0;
    int imported = 0;
    // The discard record covers one read, so it starts afresh here.
    m_discardedLineCount = 0;
    m_firstDiscardedLines.clear();
    forEachPart(*text, u"\n", [&](QStringView line) {
        bool discarded = false;
        // The number goes up for blank and discarded lines too, so that messages name the line as
        // an editor shows it.
        Row fields = fieldsOfLine(line, ++lineNumber, lineBuffer, rowAbove, &sharedTexts, &discarded);
        if (discarded)
            noteDiscardedLine(lineNumber);
        // Blank and discarded lines both come back empty. The piece after the final line feed is
        // such a blank line, and it is not counted as discarded.
        if (fields.empty())
            return;
        rowAbove = take(std::move(fields));
        ++imported;
    });

    logDiscardedLines(path);
    Log::info(lcFoodDatabases, QStringLiteral("\nImport successful. Imported %1 entries.").arg(imported));
    return true;
}

void RBTable::noteDiscardedLine(int lineNumber)
{
    ++m_discardedLineCount;
    if (m_firstDiscardedLines.size() < namedDiscardedLineCount)
        m_firstDiscardedLines.append(lineNumber);
}

void RBTable::logDiscardedLines(const QString& path) const
{
    if (m_discardedLineCount == 0)
        return;
    QStringList numbers;
    for (const int line : m_firstDiscardedLines)
        numbers.append(QString::number(line));
    const int unnamed = m_discardedLineCount - static_cast<int>(m_firstDiscardedLines.size());
    const QString more = unnamed > 0 ? QStringLiteral(" and %1 more").arg(unnamed) : QString();
    const bool one = m_discardedLineCount == 1;
    // The path goes in through the arg() overload that fills %2 to %6 in one pass, so a "%5" in a
    // file name is not taken for a placeholder.
    Log::warning(lcFoodDatabases, QStringLiteral("Discarded %1 %2 of “%3” with a wrong number of fields: %4 %5%6.")
                                      .arg(m_discardedLineCount)
                                      .arg(one ? QStringLiteral("line") : QStringLiteral("lines"), path,
                                           one ? QStringLiteral("line") : QStringLiteral("lines"),
                                           numbers.join(QStringLiteral(", ")), more));
}

RBTable::Row RBTable::entriesFromString(const QString& line) const
{
    QString lineBuffer;
    // Line number 0 makes the log say "a line". The result is empty for a blank line as well as
    // for one with a wrong number of fields.
    return fieldsOfLine(line, 0, lineBuffer);
}

RBTable::Row RBTable::fieldsOfLine(QStringView line, int lineNumber, QString& lineBuffer, const Row* rowAbove,
                                   RBSharedFieldTexts* sharedTexts, bool* discarded) const
{
    // Tildes go before the split, so a line of nothing but tildes counts as blank.
    line = withoutTildes(line, lineBuffer);
    if (line.isEmpty())
        return {};

    // Fields beyond the column count are only counted: the line is discarded anyway. A field that repeats the one
    // above it (codes and dates do, row after row) shares that text without a lookup.
    const qsizetype columnCount = numberOfColumns();
    qsizetype fieldCount = 0;
    Row row;
    row.reserve(columnCount);
    forEachPart(line, m_separator, [&](QStringView field) {
        if (++fieldCount > columnCount)
            return;
        // Rows handed out by entriesForRow() may have been resized, so the row above is not trusted to be full.
        const Entry* same = rowAbove && row.size() < rowAbove->size() ? &(*rowAbove)[row.size()] : nullptr;
        // The entry of the row above at the same position is reused when equal; copying it shares
        // its characters. A null entry there does not match, not even an empty field.
        if (same && same->has_value() && **same == field)
            row.push_back(*same);
        else if (sharedTexts)
            row.emplace_back(sharedTexts->textOfField(qsizetype(row.size()), field));
        else
            row.emplace_back(field.toString());
    });
    // A separator at the end of a line adds an empty field: "a;b;" has three fields and is
    // discarded from a table of two columns.
    if (fieldCount != columnCount) {
        const QString where = lineNumber > 0 ? QStringLiteral("line %1").arg(lineNumber) : QStringLiteral("a line");
        // Each line is a diagnostic; importContentsFromFile() warns once with the count.
        Log::info(
            lcFoodDatabases,
            QStringLiteral("Discarded %1: expected %2 fields, read %3.").arg(where).arg(columnCount).arg(fieldCount));
        // Set here alone and not cleared elsewhere, so the caller must start with false. This is
        // what tells a discarded line from a blank one.
        if (discarded)
            *discarded = true;
        return {};
    }
    return row;
}

QStringList RBTable::columns() const
{
    QStringList names = m_columnToIndexMapping.keys();
    // The hash gives its keys in no useful order; sorting by index restores the order of the
    // columns in a row.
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
    // Fetched before the column is checked, so a row out of range throws even for an unknown
    // column. An unknown column gives null, which looks the same as a null entry.
    const Row& entries = entriesForRow(row);
    if (index < 0)
        return std::nullopt;
    return entries.at(index);
}

// The reference is to the table's own row, so changes to it change the table. Adding or removing
// rows can make it invalid.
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
    // The new row has one null entry per column, to be filled through the returned index.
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
    // The rows below move up by one: after row 2 is removed, the former row 3 is row 2. Indexes
    // held from before must be adjusted.
    m_tableContents.erase(m_tableContents.begin() + row);
}

bool RBTable::hasNullEntryInRow(int row) const
{
    return holdsNullMarker(entriesForRow(row));
}

// The rows (1, "141", "5"), (1, "58", "2") and (2, "141", "3"), with 141 mapped to "protein" and
// 58 to "totalFat", give the columns key, protein and totalFat and the rows (1, 5, 2) and (2, 3,
// null).
RBTable RBTable::tableByExpandingRowsToColumns(const QString& codeColumn, const QString& keyColumn,
                                               const QString& valueColumn,
                                               const QHash<QString, QString>& columnNamesMapping) const
{
    const int codeIndex = indexForExistingColumn(codeColumn);
    const int keyIndex = indexForExistingColumn(keyColumn);
    const int valueIndex = indexForExistingColumn(valueColumn);
    const auto entriesOf = [&](qsizetype index) {
        const Row& row = m_tableContents.at(size_t(index));
        return PivotedEntriesView{requireText(row.at(keyIndex)), requireText(row.at(codeIndex)), row.at(valueIndex)};
    };
    return pivot(keyColumn, numberOfRows(), entriesOf, columnNamesMapping);
}

// This table supplies the name, column layout and separator for reading; its own rows are neither
// used nor changed. Just three entries of each line are kept, so the full rows of a large file are
// not held in memory.
std::optional<RBTable> RBTable::tableByExpandingRowsOfFileToColumns(const QString& path, Error* error,
                                                                    LastLine lastLine, const QString& codeColumn,
                                                                    const QString& keyColumn,
                                                                    const QString& valueColumn,
                                                                    const QHash<QString, QString>& columnNamesMapping)
{
    const int codeIndex = indexForExistingColumn(codeColumn);
    const int keyIndex = indexForExistingColumn(keyColumn);
    const int valueIndex = indexForExistingColumn(valueColumn);
    std::vector<PivotedEntries> source;
    source.reserve(initialRowCapacity);
    const bool read = readRows(path, error, lastLine, nullptr, [&](Row&& row) -> const Row* {
        source.push_back(
            {requireText(row.at(keyIndex)), requireText(row.at(codeIndex)), std::move(row.at(valueIndex))});
        // The row is dropped after this call, so there is none to compare the next line with;
        // equal texts are then shared through the column's remembered texts alone.
        return nullptr;
    });
    if (!read)
        return std::nullopt;
    const auto entriesOf = [&source](qsizetype index) {
        const PivotedEntries& entries = source[size_t(index)];
        return PivotedEntriesView{entries.key, entries.code, entries.value};
    };
    return pivot(keyColumn, qsizetype(source.size()), entriesOf, columnNamesMapping);
}

// Works in two passes, because a row is made at full width: the first collects the columns in
// order of first appearance, the second adds a row per key and fills in the values.
template <typename EntriesOf>
RBTable RBTable::pivot(const QString& keyColumn, qsizetype count, const EntriesOf& entriesOf,
                       const QHash<QString, QString>& columnNamesMapping) const
{
    const auto columnNameForCode = [&columnNamesMapping](const QString& code) {
        return columnNamesMapping.value(code, code);
    };

    // Each code is renamed once; the second pass then finds its column with one lookup.
    QStringList newColumns{keyColumn};
    QSet<QString> collected;
    collected.reserve(initialColumnNameCapacity);
    QHash<QString, int> columnForCode;
    columnForCode.reserve(initialColumnNameCapacity);
    for (qsizetype index = 0; index < count; ++index) {
        // The view is a temporary, but its member refers to the source's text, so this reference
        // outlives it.
        const QString& code = entriesOf(index).code;
        if (columnForCode.contains(code))
            continue;
        // A placeholder until the expanded table exists and the real index can be looked up.
        columnForCode.insert(code, -1);
        const QString name = columnNameForCode(code);
        // Two codes may map to one name. They then share a column, and for the same key the later
        // value in the source wins.
        if (!collected.contains(name)) {
            collected.insert(name);
            newColumns.append(name);
        }
    }
    Log::debug(lcFoodDatabases,
               QStringLiteral("Count: %1. ColumnNames: (%2)").arg(newColumns.size()).arg(newColumns.join(u", ")));

    RBTable expanded(m_name, newColumns);
    for (auto column = columnForCode.begin(); column != columnForCode.end(); ++column)
        column.value() = expanded.indexForExistingColumn(columnNameForCode(column.key()));
    const int expandedKeyIndex = expanded.indexForExistingColumn(keyColumn);

    // The rows of one key usually follow each other, so the previous key is tried before the lookup.
    QHash<QString, int> rowForKey;
    rowForKey.reserve(initialRowCapacity);
    const QString* previousKey = nullptr;
    int previousRow = -1;
    for (qsizetype index = 0; index < count; ++index) {
        const PivotedEntriesView entries = entriesOf(index);
        // A key that returns after others finds its earlier row through the hash, so the source
        // need not be sorted.
        if (!previousKey || *previousKey != entries.key) {
            auto found = rowForKey.constFind(entries.key);
            if (found == rowForKey.constEnd()) {
                found = rowForKey.insert(entries.key, expanded.addRow());
                expanded.m_tableContents.back().at(expandedKeyIndex) = entries.key;
            }
            previousKey = &entries.key;
            // An index rather than a pointer, as addRow() may move the rows.
            previousRow = *found;
        }
        expanded.m_tableContents[previousRow].at(columnForCode.value(entries.code)) = entries.value;
    }

    // Nulls remain where a key has no source row for a column, or where the source value itself
    // was null.
    const auto rowsWithNullEntries =
        std::count_if(expanded.m_tableContents.begin(), expanded.m_tableContents.end(), holdsNullMarker);
    Log::info(lcFoodDatabases,
              QStringLiteral("Expansion completed. New table has %1 columns and %2 rows. %3 rows with null entries.")
                  .arg(expanded.numberOfColumns())
                  .arg(expanded.numberOfRows())
                  .arg(static_cast<int>(rowsWithNullEntries)));
    return expanded;
}
