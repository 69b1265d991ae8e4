#pragma once

#include "platform/foundation/Error.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

class RBSharedFieldTexts;

// A small in-memory table of texts with named columns, filled from delimited text files (the food-database
// sources, the activity types). It knows nothing of foods. Besides reading, it offers one transformation, the
// pivot, which turns (key, code, value) rows into one row per key with one column per code.
class RBTable
{
public:
    // A text, possibly empty, or std::nullopt: the null marker for a missing value. Entries read from a file are
    // always texts; the null marker enters only through addRow() and the pivot.
    using Entry = std::optional<QString>;
    // Exactly one entry per column, in column order.
    using Row = std::vector<Entry>;

    // The error codes of importContentsFromFile(), in the domain "Orvella".
    enum ReadError
    {
        FileNotReadable = 1, // missing or unreadable; the user info holds the file under "path"
        InvalidText,         // not valid UTF-8; the user info holds "path" and the 1-based "line" of the first bad byte
        LastLineCutOff,      // the last line has no line end; the user info holds "path" and its 1-based "line"
    };
    // Whether importContentsFromFile() accepts a file whose last line has no line feed. A source file that was cut
    // off while it was copied ends in the middle of a line, and its last row would be read as if it were whole.
    enum class LastLine
    {
        MayLackLineEnd,
        MustEndWithLineFeed,
    };
    // How many of the first discarded lines are named by number.
    static constexpr int namedDiscardedLineCount = 5;

    // Columns are numbered in the order given; a name given twice keeps its later position, and the table then has
    // one column fewer than names given. An empty column list stops with an assertion.
    RBTable(QString name, const QStringList& columns);
    // Constructs as above and reads `path`; a reading failure stops with the assertion "file does not exist."
    // after filling *error (when given).
    RBTable(const QString& path, QString name, const QStringList& columns, Error* error);

    static RBTable tableWithName(QString name, const QStringList& columns);
    static RBTable tableWithContentsOfFile(const QString& path, QString name, const QStringList& columns, Error* error);

    const QString& name() const { return m_name; }
    // The field separator, "^" unless changed; set it before reading.
    const QString& separator() const { return m_separator; }
    void setSeparator(const QString& separator) { m_separator = separator; }

    // Appends every line of the UTF-8 text file at `path` that has one field per column, as a row; lines without
    // fields (empty or only "~") are skipped, lines with the wrong number of fields are skipped and counted, and
    // their count with the first line numbers is logged as a warning at the end. False with *error filled (when
    // given) when the file is missing, unreadable or not valid UTF-8, or, when `lastLine` requires it, its last line
    // lacks a line feed; the table is then unchanged.
    bool importContentsFromFile(const QString& path, Error* error, LastLine lastLine = LastLine::MayLackLineEnd);
    // The lines the last importContentsFromFile() discarded for their number of fields: how many, and the 1-based
    // numbers of the first namedDiscardedLineCount of them.
    int discardedLineCount() const { return m_discardedLineCount; }
    const QList<int>& firstDiscardedLines() const { return m_firstDiscardedLines; }

    int numberOfRows() const { return static_cast<int>(m_tableContents.size()); }
    int numberOfColumns() const { return static_cast<int>(m_columnToIndexMapping.size()); }
    // The column names in column order.
    QStringList columns() const;
    // The column's position, or -1 when the table has no column of that name.
    int indexForColumn(const QString& column) const;

    // No entry (std::nullopt) when the table has no column of that name. A row out of range throws
    // std::out_of_range.
    Entry entryInRow(int row, const QString& column) const;
    // The row itself: changing it changes the table. Valid until rows are added or removed.
    Row& entriesForRow(int row);
    const Row& entriesForRow(int row) const;
    // Stops with "Column not found." or "Out of bounds!" for a column or row the table lacks.
    void replaceEntryInRow(int row, const QString& column, Entry entry);
    // Appends a row of null markers and returns its index.
    int addRow();
    // Appends a copy of `entries` and returns its index; stops with an assertion unless there is one entry per
    // column.
    int addRowWithEntries(const Row& entries);
    // Later rows move up by one. A row out of range throws std::out_of_range.
    void removeRow(int row);
    bool hasNullEntryInRow(int row) const;

    // The fields of one line of text: every "~" is deleted, the rest is split on the separator, keeping empty
    // fields. No fields when nothing is left or when the field count is not the column count (that is logged).
    Row entriesFromString(const QString& line) const;

    // A new table with the receiver's name: one row per distinct value of `keyColumn`, in the order of their first
    // occurrence, whose first column is `keyColumn` and whose further columns are the distinct values of
    // `codeColumn` (renamed through `columnNamesMapping` where it holds them), in the order of their first
    // occurrence, holding the values of `valueColumn`. A later value for the same key and code wins; cells without a
    // value hold the null marker. The receiver is not changed. Stops with "Column not found." when one of the three
    // columns is missing.
    RBTable tableByExpandingRowsToColumns(const QString& codeColumn, const QString& keyColumn,
                                          const QString& valueColumn,
                                          const QHash<QString, QString>& columnNamesMapping = {}) const;
    // The same pivot of the rows that importContentsFromFile() would append from `path`, without keeping those
    // rows (a file of one value per row is long), and without the rows the receiver has. It logs and fails as
    // importContentsFromFile() does (std::nullopt), and logs as the pivot does. The receiver keeps its rows; its
    // discarded lines are those of this read.
    std::optional<RBTable> tableByExpandingRowsOfFileToColumns(const QString& path, Error* error, LastLine lastLine,
                                                               const QString& codeColumn, const QString& keyColumn,
                                                               const QString& valueColumn,
                                                               const QHash<QString, QString>& columnNamesMapping = {});

private:
    static QHash<QString, int> indexForColumnDictionaryFromColumns(const QStringList& columns);
    // Reads the file's lines as importContentsFromFile() describes, handing each row to `take`, which returns the
    // row whose equal texts the next row shares (or null); `rowAbove` is that row for the first. The discarded
    // lines are noted as there.
    bool readRows(const QString& path, Error* error, LastLine lastLine, const Row* rowAbove,
                  const std::function<const Row*(Row&&)>& take);
    // `entriesOf(index)` gives the key, code and value entries of each of `count` source rows, valid during the
    // pivot.
    template <typename EntriesOf>
    RBTable pivot(const QString& keyColumn, qsizetype count, const EntriesOf& entriesOf,
                  const QHash<QString, QString>& columnNamesMapping) const;
    // `lineNumber` is 1-based, or 0 when the line does not come from a file. `lineBuffer` is scratch space that
    // the caller may hand in again for the next line; so are `sharedTexts` (when given), the texts of earlier
    // fields that a field equal to one of them shares. A field equal to the one above it in `rowAbove` (when
    // given) shares that text. *discarded (when given) tells a line with the wrong number of fields from one
    // without fields.
    Row fieldsOfLine(QStringView line, int lineNumber, QString& lineBuffer, const Row* rowAbove = nullptr,
                     RBSharedFieldTexts* sharedTexts = nullptr, bool* discarded = nullptr) const;
    void noteDiscardedLine(int lineNumber);
    void logDiscardedLines(const QString& path) const;
    int indexForExistingColumn(const QString& column) const;

    QString m_name;
    QHash<QString, int> m_columnToIndexMapping;
    std::vector<Row> m_tableContents;
    QString m_separator = QStringLiteral("^");
    int m_discardedLineCount = 0;
    QList<int> m_firstDiscardedLines;
};
