/*
 * Checks how RBTable turns separated text into rows, gives access to those rows and pivots them
 * from one value per row into one column per code. Lists of cases feed the parameterized tests for
 * reading, failed reading, splitting, pivoting and assertions, while plain tests cover behaviour
 * that takes several calls in sequence. Log output is compared as a whole through a LogCapture,
 * which is made before the calls whose lines it should hold. Input comes from fixture files, or
 * from files a test writes into a temporary folder. Entries are optional texts, so a null entry
 * and an empty text are different results throughout.
 */
#include "fooddatabases/RBTable.h"
#include "platform/foundation/AssertionFailure.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using Rows = std::vector<RBTable::Row>;

QString fixture(const QString& name)
{
    return TestData::path(QStringLiteral("fooddatabases/") + name);
}

// Numbers the names from zero, so a count of 3 gives column0, column1 and column2. The names have
// to differ, because the table counts a repeated name as one column.
QStringList columnsNamed(int count)
{
    QStringList names;
    for (int index = 0; index < count; ++index)
        names.append(QStringLiteral("column%1").arg(index));
    return names;
}

// Copies the rows out one by one, so that two tables can be compared with a single EXPECT_EQ and a
// mismatch prints whole rows.
Rows rowsOf(const RBTable& table)
{
    Rows rows;
    for (int row = 0; row < table.numberOfRows(); ++row)
        rows.push_back(table.entriesForRow(row));
    return rows;
}

// Lines a successful read writes around `between`.
QStringList readingLog(const QString& path, const QStringList& between, int imported)
{
    // The last entry begins with a line feed but is still one element of the list. Its number
    // counts the rows added by this read, not the rows in the table.
    return QStringList{QStringLiteral("Importing entries from ") + path} + between +
           QStringList{QStringLiteral("\nImport successful. Imported %1 entries.").arg(imported)};
}

// One file read with a given separator and column count, and all that the read should leave in the
// table and in the log. The members about discarded lines come last and have defaults, so a case
// without discarded lines can stop at `discarded`.
struct ReadCase
{
    // Also becomes part of the GoogleTest name, so it has to be unique within the suite and made
    // of letters and digits.
    const char* name;
    const char* file;
    const char* separator;
    int columnCount;
    Rows rows;
    // One message for each discarded line, in file order. Unlike the summary, these messages do
    // not stop after five lines.
    QStringList discarded;
    // The warning after the lines, with "%1" for the file; empty when nothing was discarded.
    const char* summary = "";
    // Holds at most five line numbers, while the count below goes on. With seven discarded lines
    // the list is 2, 3, 4, 6, 7 and the count is 7.
    QList<int> firstDiscardedLines = {};
    int discardedLineCount = 0;

    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const ReadCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class RBTableReadTest : public testing::TestWithParam<ReadCase>
{};

// Reads one file into an empty table and checks the rows, the complete log and the record of
// discarded lines. A wrong field count is no failure: the read still succeeds and leaves the error
// null.
TEST_P(RBTableReadTest, AppendsTheLinesThatHaveOneFieldPerColumn)
{
    const ReadCase& c = GetParam();
    RBTable table(QStringLiteral("sample"), columnsNamed(c.columnCount));
    // Has to come before the import, which splits each line on the separator the table holds at
    // that time.
    table.setSeparator(QString::fromUtf8(c.separator));
    const QString path = fixture(QString::fromUtf8(c.file));

    LogCapture log;
    Error error;
    ASSERT_TRUE(table.importContentsFromFile(path, &error)) << error.localizedDescription().toStdString();

    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(rowsOf(table), c.rows);
    // Testing the first character tells whether the case has a summary. Without one, no entry is
    // added, since an empty string in the list would stand for a log line that was never written.
    const QStringList summary = *c.summary ? QStringList{QString::fromUtf8(c.summary).arg(path)} : QStringList{};
    EXPECT_EQ(log.lines(), readingLog(path, c.discarded + summary, static_cast<int>(c.rows.size())));
    EXPECT_EQ(table.discardedLineCount(), c.discardedLineCount);
    EXPECT_EQ(table.firstDiscardedLines(), c.firstDiscardedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RBTableReadTest,
    testing::Values(
        ReadCase{"FinalLineFeedGivesNoExtraRow",
                 "TrailingLineFeed.txt",
                 "^",
                 3,
                 Rows{{"a", "b", "c"}, {"Müsli", "2", "3"}},
                 {}},
        ReadCase{"BlankLinesAndMissingFinalLineFeed",
                 "BlankLines.txt",
                 "^",
                 3,
                 Rows{{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}},
                 {}},
        ReadCase{"TildesAreDeletedAndTildeOnlyLinesSkipped",
                 "Tildes.txt",
                 "^",
                 3,
                 Rows{{"a", "b", "c"}, {"1", "", "3"}},
                 {}},
        // The carriage return stays in the last field, so a blank CRLF line has one field.
        ReadCase{"CarriageReturnsStayInTheLastField",
                 "CrlfLines.txt",
                 "^",
                 3,
                 Rows{{"a", "b", "c\r"}, {"1", "2", "3\r"}},
                 {"Discarded line 2: expected 3 fields, read 1."},
                 "Discarded 1 line of “%1” with a wrong number of fields: line 2.",
                 {2},
                 1},
        ReadCase{"EmptyMiddleFieldIsKept",
                 "Semicolons.txt",
                 ";",
                 3,
                 Rows{{"1", "", "2"}, {"3", "", "4"}},
                 {"Discarded line 2: expected 3 fields, read 4."},
                 "Discarded 1 line of “%1” with a wrong number of fields: line 2.",
                 {2},
                 1},
        ReadCase{"WrongFieldCountSkipsOnlyThatLine",
                 "Semicolons.txt",
                 ";",
                 4,
                 Rows{{"5", "6", "7", "8"}},
                 {"Discarded line 1: expected 4 fields, read 3.", "Discarded line 3: expected 4 fields, read 3."},
                 "Discarded 2 lines of “%1” with a wrong number of fields: lines 1, 3.",
                 {1, 3},
                 2},
        // A garbled file: only the first few discarded lines are named.
        ReadCase{"ManyDiscardedLinesNameTheFirstFive",
                 "GarbledLines.txt",
                 "^",
                 3,
                 Rows{{"a", "b", "c"}, {"1", "2", "3"}},
                 {"Discarded line 2: expected 3 fields, read 2.", "Discarded line 3: expected 3 fields, read 4.",
                  "Discarded line 4: expected 3 fields, read 1.", "Discarded line 6: expected 3 fields, read 2.",
                  "Discarded line 7: expected 3 fields, read 2.", "Discarded line 8: expected 3 fields, read 5.",
                  "Discarded line 9: expected 3 fields, read 2."},
                 "Discarded 7 lines of “%1” with a wrong number of fields: lines 2, 3, 4, 6, 7 and 2 more.",
                 {2, 3, 4, 6, 7},
                 7}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// One row is added by hand, then two come from the first file and three from the second, which
// makes six. Row 2 is therefore the last row of the first file and row 5 the last of the second.
TEST(RBTableReadingTest, AppendsToTheRowsAlreadyThere)
{
    RBTable table(QStringLiteral("sample"), columnsNamed(3));
    table.addRow();
    ASSERT_TRUE(table.importContentsFromFile(fixture(QStringLiteral("TrailingLineFeed.txt")), nullptr));
    ASSERT_TRUE(table.importContentsFromFile(fixture(QStringLiteral("BlankLines.txt")), nullptr));

    ASSERT_EQ(table.numberOfRows(), 6);
    EXPECT_TRUE(table.hasNullEntryInRow(0));
    EXPECT_EQ(table.entryInRow(2, QStringLiteral("column0")), QStringLiteral("Müsli"));
    EXPECT_EQ(table.entryInRow(5, QStringLiteral("column2")), QStringLiteral("6"));
}

// Large enough that a column of distinct texts is no longer remembered while the others still share theirs.
TEST(RBTableReadingTest, ALongFileGivesEachRowItsOwnFieldsWhetherTheyRepeatOrNot)
{
    constexpr int lineCount = 5000;
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("long.txt"));
    Rows expected;
    {
        // The enclosing block ends the file's life before the import. QFile's destructor closes
        // the file and writes out its buffer; without that the import could find the end of the
        // text missing.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int line = 0; line < lineCount; ++line) {
            const RBTable::Row row{QStringLiteral("name %1").arg(line), QString::number(line % 7),
                                   line < lineCount / 2 ? QString::number(line % 3) : QStringLiteral("v%1").arg(line),
                                   QString()};
            // Dereferencing is allowed because all four entries were just given a value. The empty
            // last field makes every line end with the separator, and the read has to keep it as a
            // field.
            file.write(QStringList{*row[0], *row[1], *row[2], *row[3]}.join(u'^').toUtf8() + '\n');
            expected.push_back(row);
        }
    }
    RBTable table(QStringLiteral("long"), columnsNamed(4));
    ASSERT_TRUE(table.importContentsFromFile(path, nullptr));
    EXPECT_EQ(rowsOf(table), expected);

    // Rows holding equal texts stay apart.
    table.entriesForRow(7).at(1)->append(u'x');
    // Rows 2, 14 and 17 all start with "2" in column2, since each number leaves 2 when divided by
    // 3. If the rows shared one changeable text, the replacement in row 14 would show up in the
    // other two.
    table.replaceEntryInRow(14, QStringLiteral("column2"), QStringLiteral("changed"));
    // Rows 0, 7 and 21 are multiples of 7 and so all start with "0" in column1. The append above
    // changes row 7 in place, and only that row may read "0x" afterwards.
    EXPECT_EQ(table.entryInRow(7, QStringLiteral("column1")), QStringLiteral("0x"));
    EXPECT_EQ(table.entryInRow(0, QStringLiteral("column1")), QStringLiteral("0"));
    EXPECT_EQ(table.entryInRow(21, QStringLiteral("column1")), QStringLiteral("0"));
    EXPECT_EQ(table.entryInRow(14, QStringLiteral("column2")), QStringLiteral("changed"));
    EXPECT_EQ(table.entryInRow(2, QStringLiteral("column2")), QStringLiteral("2"));
    EXPECT_EQ(table.entryInRow(17, QStringLiteral("column2")), QStringLiteral("2"));
}

// One read that has to fail, with the error it should report. The path is kept apart from the rest
// of the message because the test looks for both.
struct FailedReadCase
{
    const char* name;
    QString path;
    RBTable::ReadError code;
    QString messagePart; // besides the path
    // Compared as a whole map, so an extra key fails the test as well. A line number is present
    // only when the failure belongs to a certain line.
    QVariantMap userInfo;
    // The default accepts a file whose last line has no line feed. BlankLines.txt reads without
    // error that way and fails only under MustEndWithLineFeed.
    RBTable::LastLine lastLine = RBTable::LastLine::MayLackLineEnd;

    friend void PrintTo(const FailedReadCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class RBTableFailedReadTest : public testing::TestWithParam<FailedReadCase>
{};

TEST_P(RBTableFailedReadTest, NamesTheFileAndLeavesTheTableUnchanged)
{
    const FailedReadCase& c = GetParam();
    RBTable table(QStringLiteral("sample"), columnsNamed(3));
    table.addRowWithEntries({"x", "y", "z"});

    LogCapture log;
    Error error;
    EXPECT_FALSE(table.importContentsFromFile(c.path, &error, c.lastLine));

    EXPECT_EQ(error.domain(), QStringLiteral("Orvella"));
    EXPECT_EQ(error.code(), c.code);
    EXPECT_TRUE(error.localizedDescription().contains(c.path)) << error.localizedDescription().toStdString();
    EXPECT_TRUE(error.localizedDescription().contains(c.messagePart)) << error.localizedDescription().toStdString();
    EXPECT_EQ(error.userInfo(), c.userInfo);
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators between macro arguments.
    EXPECT_EQ(rowsOf(table), (Rows{{"x", "y", "z"}}));
    // Only the first message may appear: neither discarded lines nor an import count follow a
    // failed read. The comparison comes before the second read below, which would add to the log.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Importing entries from ") + c.path});
    // The caller may pass null when the error is of no interest, and the result still has to be
    // false.
    EXPECT_FALSE(table.importContentsFromFile(c.path, nullptr, c.lastLine)); // no error wanted
}

INSTANTIATE_TEST_SUITE_P(
    Files, RBTableFailedReadTest,
    testing::Values(FailedReadCase{"InvalidUtf8", fixture("InvalidUtf8OnLine3.txt"), RBTable::InvalidText, "line 3",
                                   QVariantMap{{"path", fixture("InvalidUtf8OnLine3.txt")}, {"line", 3}}},
                    FailedReadCase{"MissingFile", fixture("Missing.txt"), RBTable::FileNotReadable, "could not be read",
                                   QVariantMap{{"path", fixture("Missing.txt")}}},
                    FailedReadCase{"Folder", fixture(""), RBTable::FileNotReadable, "could not be read",
                                   QVariantMap{{"path", fixture("")}}},
                    FailedReadCase{"LastLineCutOff", fixture("BlankLines.txt"), RBTable::LastLineCutOff,
                                   "line 6, has no line end",
                                   QVariantMap{{"path", fixture("BlankLines.txt")}, {"line", 6}},
                                   RBTable::LastLine::MustEndWithLineFeed}),
    [](const testing::TestParamInfo<FailedReadCase>& info) { return std::string(info.param.name); });

TEST(RBTableReadingTest, ReadingConstructorReadsTheFileWithTheDefaultSeparator)
{
    Error error;
    // No separator is passed, so the rows come out right only if a new table starts with "^".
    const RBTable table = RBTable::tableWithContentsOfFile(fixture(QStringLiteral("Tildes.txt")),
                                                           QStringLiteral("sample"), columnsNamed(3), &error);
    EXPECT_EQ(table.name(), QStringLiteral("sample"));
    EXPECT_EQ(rowsOf(table), (Rows{{"a", "b", "c"}, {"1", "", "3"}}));
}

// A constructor has no false to return, so a failed read ends in an assertion. The caller's error
// is filled in before that and can still be examined after the exception.
TEST(RBTableReadingTest, ReadingConstructorStopsWhenTheFileCannotBeRead)
{
    Error error;
    try {
        RBTable(fixture("Missing.txt"), QStringLiteral("sample"), {"a"}, &error);
        // Reached only if the constructor returns. FAIL also leaves the test function at once, so
        // the check of the error code is skipped in that case.
        FAIL() << "no assertion";
    } catch (const AssertionFailure& failure) {
        // Only the ending is compared, because the text before it names the place in the source
        // that raised the assertion.
        EXPECT_TRUE(QString::fromStdString(failure.what()).endsWith(": file does not exist.")) << failure.what();
    }
    EXPECT_EQ(error.code(), RBTable::FileNotReadable);
}

// A single line split without any file, with the fields it should give.
struct LineCase
{
    const char* name;
    const char* separator;
    int columnCount;
    const char* line;
    // Empty when the line gives no row. The result is the same for a line without text and for one
    // with the wrong number of fields, so a caller cannot tell them apart by it.
    RBTable::Row fields;

    friend void PrintTo(const LineCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class RBTableLineCaseTest : public testing::TestWithParam<LineCase>
{};

// Tildes go first and the split comes second, so tildes do not protect a separator: "~a^b~^c"
// becomes "a^b^c" and gives three fields.
TEST_P(RBTableLineCaseTest, SplitsOnTheSeparatorAfterDeletingTildes)
{
    const LineCase& c = GetParam();
    RBTable table(QStringLiteral("sample"), columnsNamed(c.columnCount));
    table.setSeparator(QString::fromUtf8(c.separator));
    EXPECT_EQ(table.entriesFromString(QString::fromUtf8(c.line)), c.fields);
}

// OnlyTildes and Empty use one column on purpose of the check: splitting an empty text gives one
// empty field, which would match that column count, so the empty result shows that such lines are
// dropped before fields are counted. "a|b||c" splits only at the full separator "||", and the
// single "|" stays in the first field. "1;;2" has three fields for four columns and gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, RBTableLineCaseTest,
    testing::Values(LineCase{"TildesAroundFirstAndLast", "^", 3, "~Apple, raw~^12^~g~", {"Apple, raw", "12", "g"}},
                    LineCase{"SeparatorBetweenTildesStillSplits", "^", 3, "~a^b~^c", {"a", "b", "c"}},
                    LineCase{"TrailingSeparatorGivesEmptyLastField", ";", 3, "1;2;", {"1", "2", ""}},
                    LineCase{"SeparatorOfSeveralCharacters", "||", 2, "a|b||c", {"a|b", "c"}},
                    LineCase{"OnlyTildes", "^", 1, "~~", {}}, LineCase{"Empty", "^", 1, "", {}},
                    LineCase{"TooFewFields", ";", 4, "1;;2", {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(RBTableLineTest, LogsADiscardedLineWithoutItsText)
{
    RBTable table(QStringLiteral("sample"), columnsNamed(2));
    LogCapture log;
    EXPECT_TRUE(table.entriesFromString(QStringLiteral("private^data^here")).empty());
    EXPECT_EQ(log.lines(), QStringList{"Discarded a line: expected 2 fields, read 3."});
}

// Columns are numbered from zero in the order given, and an unknown name gives -1 instead of an
// assertion.
TEST(RBTableTest, NumbersColumnsInTheOrderGiven)
{
    const RBTable table = RBTable::tableWithName(QStringLiteral("foods"), {"code", "name", "group"});
    EXPECT_EQ(table.name(), QStringLiteral("foods"));
    EXPECT_EQ(table.separator(), QStringLiteral("^"));
    EXPECT_EQ(table.numberOfColumns(), 3);
    EXPECT_EQ(table.numberOfRows(), 0);
    EXPECT_EQ(table.columns(), QStringList({"code", "name", "group"}));
    EXPECT_EQ(table.indexForColumn(QStringLiteral("group")), 2);
    EXPECT_EQ(table.indexForColumn(QStringLiteral("missing")), -1);

    // A repeated name counts once but takes the index of its last place. For "a", "b", "a" that
    // gives two columns with "a" at 2, so an index can be as large as the number of columns.
    const RBTable repeated(QStringLiteral("repeated"), {"a", "b", "a"});
    EXPECT_EQ(repeated.numberOfColumns(), 2);
    EXPECT_EQ(repeated.indexForColumn(QStringLiteral("a")), 2);
}

// Adding a row returns its index. A row added without entries holds null in every column, whereas
// an empty text counts as a value and does not make the row incomplete.
TEST(RBTableTest, KeepsNullMarkersApartFromEmptyTexts)
{
    RBTable table(QStringLiteral("sample"), {"code", "name"});
    EXPECT_EQ(table.addRowWithEntries({"1", ""}), 0);
    EXPECT_EQ(table.addRow(), 1);

    EXPECT_EQ(table.entryInRow(0, QStringLiteral("name")), QString());
    EXPECT_TRUE(table.entryInRow(0, QStringLiteral("name")).has_value());
    EXPECT_FALSE(table.hasNullEntryInRow(0));
    EXPECT_EQ(table.entriesForRow(1), (RBTable::Row{std::nullopt, std::nullopt}));
    EXPECT_TRUE(table.hasNullEntryInRow(1));

    // Both columns have to be filled before the row counts as complete, since one null entry is
    // enough for hasNullEntryInRow.
    table.replaceEntryInRow(1, QStringLiteral("code"), QStringLiteral("2"));
    table.replaceEntryInRow(1, QStringLiteral("name"), QStringLiteral("Pear"));
    EXPECT_FALSE(table.hasNullEntryInRow(1));
    // Replacing with nullopt is allowed and turns a complete row back into one with a null entry.
    table.replaceEntryInRow(0, QStringLiteral("name"), std::nullopt);
    EXPECT_TRUE(table.hasNullEntryInRow(0));
}

TEST(RBTableTest, RowAccessSharesTheRowAndRemovalMovesLaterRowsUp)
{
    RBTable table(QStringLiteral("sample"), {"code"});
    for (const char* code : {"1", "2", "3"})
        table.addRowWithEntries({code});

    // entriesForRow gives a reference to the stored row, so the assignment writes straight into
    // the table without replaceEntryInRow.
    table.entriesForRow(2).front() = QStringLiteral("changed");
    EXPECT_EQ(table.entryInRow(2, QStringLiteral("code")), QStringLiteral("changed"));
    // Reading from an unknown column gives null, while replacing an entry in one raises an
    // assertion.
    EXPECT_EQ(table.entryInRow(2, QStringLiteral("missing")), std::nullopt);

    table.removeRow(0);
    EXPECT_EQ(rowsOf(table), (Rows{{"2"}, {"changed"}}));
    // After the removal the former row 2 is row 1, so index 2 is past the end. Reading and
    // removing report this with std::out_of_range, whereas replaceEntryInRow raises an assertion
    // for a bad row.
    EXPECT_THROW(table.entryInRow(2, QStringLiteral("code")), std::out_of_range);
    EXPECT_THROW(table.removeRow(2), std::out_of_range);
}

// Nutrient values as the food sources list them: one (food, nutrient, value) triple per row, the columns in
// another order than the pivot's arguments.
RBTable nutrientValues()
{
    RBTable table(QStringLiteral("nutrientValues"), {"nutrient", "unit", "food", "value"});
    // Differs from the default so that the pivot tests can show that the new table goes back to
    // "^" instead of taking over the source's separator.
    table.setSeparator(QStringLiteral(";"));
    table.addRowWithEntries({"203", "g", "f1", "5"});
    table.addRowWithEntries({"204", "g", "f1", "7"});
    // There is no row with nutrient 204 for f2, and this gap becomes the null entry in the pivoted
    // table.
    table.addRowWithEntries({"203", "g", "f2", "9"});
    return table;
}

struct PivotCase
{
    const char* name;
    // Maps codes to column names. A code that is not in it keeps the code as its name, and an
    // entry such as 999, which no row uses, adds no column.
    QHash<QString, QString> mapping;
    // The key column comes first, then one column per code in the order in which the codes first
    // appear in the rows.
    QStringList columns;

    friend void PrintTo(const PivotCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class RBTablePivotCaseTest : public testing::TestWithParam<PivotCase>
{};

// The expected rows are the same for every case, because the mapping changes column names and
// nothing else. The unit column takes no part in the pivot and does not appear in the result.
TEST_P(RBTablePivotCaseTest, GivesOneRowPerKeyAndOneColumnPerCode)
{
    const PivotCase& c = GetParam();
    const RBTable source = nutrientValues();

    LogCapture log;
    const RBTable pivoted = source.tableByExpandingRowsToColumns("nutrient", "food", "value", c.mapping);

    EXPECT_EQ(pivoted.name(), QStringLiteral("nutrientValues"));
    EXPECT_EQ(pivoted.separator(), QStringLiteral("^"));
    EXPECT_EQ(pivoted.columns(), c.columns);
    EXPECT_EQ(rowsOf(pivoted), (Rows{{"f1", "5", "7"}, {"f2", "9", std::nullopt}}));
    EXPECT_EQ(log.lines(), QStringList({QStringLiteral("Count: 3. ColumnNames: (%1)").arg(c.columns.join(", ")),
                                        "Expansion completed. New table has 3 columns and 2 rows. 1 rows with null "
                                        "entries."}));
    // The pivot builds a new table, so the source has to equal a freshly made one afterwards.
    EXPECT_EQ(rowsOf(source), rowsOf(nutrientValues()));
}

INSTANTIATE_TEST_SUITE_P(Mappings, RBTablePivotCaseTest,
                         testing::Values(PivotCase{"CodesAsColumnNames", {}, {"food", "203", "204"}},
                                         PivotCase{"MappedCodesRenamedOthersKept",
                                                   {{"203", "protein"}, {"999", "unused"}},
                                                   {"food", "protein", "204"}}),
                         [](const testing::TestParamInfo<PivotCase>& info) { return std::string(info.param.name); });

// For f1 and 203 the value "5" is replaced by the later "6" in the row that exists already. The
// "8" for f2 and 204 fills what would otherwise be a null entry.
TEST(RBTablePivotTest, LaterValueForTheSameKeyAndCodeWins)
{
    RBTable source = nutrientValues();
    source.addRowWithEntries({"203", "g", "f1", "6"});
    source.addRowWithEntries({"204", "g", "f2", "8"});

    const RBTable pivoted = source.tableByExpandingRowsToColumns("nutrient", "food", "value", {});
    EXPECT_EQ(rowsOf(pivoted), (Rows{{"f1", "6", "7"}, {"f2", "9", "8"}}));
}

// A file whose keys come back after other keys, with a later value for a key and code, a line with the wrong
// number of fields and a line without fields.
QString writeNutrientValuesFile(const QTemporaryDir& folder)
{
    const QString path = QDir(folder.path()).filePath(QStringLiteral("values.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("203;g;f1;5\n204;g;f1;7\n203;g;f2;9\n203;g;f1;6\n205;g;f3\n~~\n205;mg;f2;1.5\n");
    return path;
}

// Pivots the same file in two ways, once by reading all rows first and once directly from the
// file. Columns, rows and log lines have to agree, so a change to one way needs the same change in
// the other.
TEST(RBTablePivotTest, PivotOfAFileIsThePivotOfTheRowsReadFromIt)
{
    QTemporaryDir folder;
    const QString path = writeNutrientValuesFile(folder);
    const QHash<QString, QString> mapping{{"204", "fat"}};
    // Gives both ways a table of their own, so that rows and discarded lines from the first cannot
    // reach the second.
    const auto emptySource = [] {
        RBTable table(QStringLiteral("nutrientValues"), {"nutrient", "unit", "food", "value"});
        table.setSeparator(QStringLiteral(";"));
        return table;
    };

    RBTable read = emptySource();
    // Held by pointer so that this capture can end before the second one starts. Its lines are
    // copied out first, because they go away with it.
    auto readLog = std::make_unique<LogCapture>();
    ASSERT_TRUE(read.importContentsFromFile(path, nullptr, RBTable::LastLine::MustEndWithLineFeed));
    const RBTable expected = read.tableByExpandingRowsToColumns("nutrient", "food", "value", mapping);
    const QStringList readLines = readLog->lines();
    readLog.reset();

    RBTable source = emptySource();
    LogCapture fileLog;
    Error error;
    const std::optional<RBTable> pivoted = source.tableByExpandingRowsOfFileToColumns(
        path, &error, RBTable::LastLine::MustEndWithLineFeed, "nutrient", "food", "value", mapping);

    ASSERT_TRUE(pivoted.has_value()) << error.description().toStdString();
    EXPECT_EQ(pivoted->name(), expected.name());
    EXPECT_EQ(pivoted->columns(), (QStringList{"food", "203", "fat", "205"}));
    EXPECT_EQ(rowsOf(*pivoted), (Rows{{"f1", "6", "7", std::nullopt}, {"f2", "9", std::nullopt, "1.5"}}));
    EXPECT_EQ(rowsOf(*pivoted), rowsOf(expected));
    EXPECT_EQ(fileLog.lines(), readLines);
    // The rows go only into the pivoted table, but the source still records which lines of the
    // file were discarded.
    EXPECT_EQ(source.numberOfRows(), 0);
    EXPECT_EQ(source.discardedLineCount(), 1);
    EXPECT_EQ(source.firstDiscardedLines(), QList<int>{5});
}

// Here a file that cannot be read gives an empty optional and fills in the error, as the plain
// import does with false, and no assertion is raised.
TEST(RBTablePivotTest, PivotOfAFileThatCannotBeReadFails)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("missing.txt"));
    RBTable source(QStringLiteral("nutrientValues"), {"nutrient", "food", "value"});
    Error error;
    EXPECT_FALSE(source.tableByExpandingRowsOfFileToColumns(path, &error, RBTable::LastLine::MayLackLineEnd, "nutrient",
                                                            "food", "value"));
    EXPECT_EQ(error.code(), RBTable::FileNotReadable);
    EXPECT_EQ(error.userInfo().value(QStringLiteral("path")), path);
}

// A call that breaks one of the table's preconditions, with the assertion message it should raise.
struct AssertionCase
{
    const char* name;
    // Gets a fresh table of three rows and four columns for each case.
    std::function<void(RBTable&)> operation;
    QString message;

    friend void PrintTo(const AssertionCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class RBTableAssertionTest : public testing::TestWithParam<AssertionCase>
{};

// The beginning and the end of the text are checked apart, so the part between them, which follows
// the file name, can change without breaking the test.
TEST_P(RBTableAssertionTest, StopsWithTheMessage)
{
    RBTable table = nutrientValues();
    try {
        GetParam().operation(table);
        FAIL() << "no assertion";
    } catch (const AssertionFailure& failure) {
        const QString what = QString::fromStdString(failure.what());
        EXPECT_TRUE(what.startsWith("Assertion failure in RBTable.cpp:")) << failure.what();
        EXPECT_TRUE(what.endsWith(": " + GetParam().message)) << failure.what();
    }
    // A rejected call must not leave a partial change behind, such as a row that was added before
    // its entries were counted.
    EXPECT_EQ(rowsOf(table), rowsOf(nutrientValues()));
}

// The valid rows are 0 to 2, so -1 and 3 are the nearest indices outside on either side. The case
// without columns builds its own table and ignores the one it is given.
INSTANTIATE_TEST_SUITE_P(
    ProgrammingErrors, RBTableAssertionTest,
    testing::Values(AssertionCase{"ReplaceInMissingColumn", [](RBTable& t) { t.replaceEntryInRow(0, "missing", "1"); },
                                  "Column not found."},
                    AssertionCase{"ReplaceInNegativeRow", [](RBTable& t) { t.replaceEntryInRow(-1, "value", "1"); },
                                  "Out of bounds!"},
                    AssertionCase{"ReplaceInRowPastTheEnd", [](RBTable& t) { t.replaceEntryInRow(3, "value", "1"); },
                                  "Out of bounds!"},
                    AssertionCase{"AddTooFewEntries",
                                  [](RBTable& t) {
                                      t.addRowWithEntries({"203", "g", "f3"});
                                  },
                                  "Number of entries to insert must be the same as number of columns."},
                    AssertionCase{"PivotOnMissingColumn",
                                  [](RBTable& t) { t.tableByExpandingRowsToColumns("nutrient", "missing", "value"); },
                                  "Column not found."},
                    AssertionCase{"NoColumns", [](RBTable&) { RBTable(QStringLiteral("empty"), {}); },
                                  "A table needs at least one column."}),
    [](const testing::TestParamInfo<AssertionCase>& info) { return std::string(info.param.name); });

} // namespace
