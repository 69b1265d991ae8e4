/*
 * Checks the XHTML page that OVDietXhtmlExporter builds for one day, with a fake data source in
 * place of the application's. Each test fills the fake's fields, calls reloadData, which asks the
 * source for its texts, and compares parts of the string that xhtml then returns. The expected
 * markup comes from a small template bundle in the test data, so a change there changes these
 * strings too. A second fixture builds exporters on broken bundles and expects no page and one log
 * line.
 */
#include "journal/OVDietXhtmlExporter.h"
#include "platform/foundation/AssertionFailure.h"
#include "support/LogCapture.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Dictionary = OVDietXhtmlExporterDataSource::Dictionary;

struct FakeSection
{
    // An aggregate, so tests write a section as nested braces: first its dictionary, then the list
    // of its foods' dictionaries.
    Dictionary section;
    QList<Dictionary> foods;
};

// A day report with the texts given, which notes the order in which the exporter asks.
class FakeDayReport : public OVDietXhtmlExporterDataSource
{
public:
    QString date = QStringLiteral("5 March 2024");
    QUrl chartUrl = QUrl(QStringLiteral("file:///tmp/chart.png"));
    std::optional<QString> energyGoal = QStringLiteral("2000 Kcal");
    QList<Dictionary> nutrients;
    QList<FakeSection> sections;
    // Filled by the date, chart and key callbacks. The nutrient, section and food callbacks leave
    // no trace here, so a test can compare the whole list with the page keys alone.
    QStringList asked;

    QString dateForDietXhtmlExporter(OVDietXhtmlExporter&) override
    {
        asked.append("date");
        return date;
    }
    QUrl chartImageUrlForDietXhtmlExporter(OVDietXhtmlExporter&) override
    {
        asked.append("chart");
        return chartUrl;
    }
    // Notes every key, even one it has no value for, so a key the template newly asks for shows up
    // in the list.
    std::optional<QString> dietXhtmlExporter(OVDietXhtmlExporter&, const QString& key) override
    {
        asked.append(key);
        return key == "energy-goal" ? energyGoal : std::nullopt;
    }
    int numberOfNutrientsForDietXhtmlExporter(OVDietXhtmlExporter&) override { return int(nutrients.size()); }
    Dictionary dictionaryRepresentationForNutrient(OVDietXhtmlExporter&, int nutrient) override
    {
        // QList::at needs an index within the list, so the exporter has to stay below the count
        // reported just above.
        return nutrients.at(nutrient);
    }
    int numberOfSectionsForDietXhtmlExporter(OVDietXhtmlExporter&) override { return int(sections.size()); }
    Dictionary dictionaryRepresentationForSection(OVDietXhtmlExporter&, int section) override
    {
        return sections.at(section).section;
    }
    int numberOfFoodsInSection(OVDietXhtmlExporter&, int section) override
    {
        return int(sections.at(section).foods.size());
    }
    Dictionary dictionaryRepresentationForFood(OVDietXhtmlExporter&, int food, int section) override
    {
        return sections.at(section).foods.at(food);
    }
};

// nutrient(9) has the name "n9", the amount "9" and the measure "g", which the small template
// turns into a row with "n9" and "9 g".
Dictionary nutrient(int number)
{
    return {{"name", QStringLiteral("n%1").arg(number)}, {"amount", QString::number(number)}, {"measure", "g"}};
}

class DietXhtmlExporterTest : public testing::Test
{
protected:
    void SetUp() override { m_exporter.setDataSource(&m_report); }

    QString page()
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a QString.
        EXPECT_TRUE(m_exporter.reloadData());
        return m_exporter.xhtml();
    }

    // Declared before the exporter, so it is destroyed after it: the exporter works with a pointer
    // to this report.
    FakeDayReport m_report;
    OVDietXhtmlExporter m_exporter{TestData::path("journal/Small.dietprinttemplate")};
};

TEST_F(DietXhtmlExporterTest, FillsThePageKeysWhateverTheCaseOfTheirMarkers)
{
    // The date stands twice in the page, yet "date" is asked for once below: one answer serves
    // both markers.
    EXPECT_TRUE(page().startsWith("<p>5 March 2024|5 March 2024|file:///tmp/chart.png|2000 Kcal</p>\n"))
        << m_exporter.xhtml().toStdString();
    // The date comes first: asking for it makes the data source gather the day.
    EXPECT_EQ(m_report.asked, QStringList({"date", "chart", "energy-goal"}));
}

TEST_F(DietXhtmlExporterTest, MissingValuesBecomeEmptyText)
{
    // Three kinds of missing value: an optional without content, an empty URL and, in the
    // sections, null strings.
    m_report.energyGoal.reset();
    m_report.chartUrl = QUrl();
    m_report.sections = {{{{"name", "Lunch"}, {"total-energy", QString()}},
                          {{{"name", "Apple"}, {"energy", "52 Kcal"}, {"amount", "1"}, {"portion", QString()}}}}};
    const QString xhtml = page();
    EXPECT_TRUE(xhtml.startsWith("<p>5 March 2024|5 March 2024||</p>")) << xhtml.toStdString();
    // The punctuation belongs to the template, so the food's line keeps its last comma and blank
    // although the portion is missing.
    EXPECT_TRUE(xhtml.contains("<ul title=\"Lunch\" total=\"\"><li>Apple, 52 Kcal, 1, </li></ul>"))
        << xhtml.toStdString();
}

// Food rows are put into the section's list, and that into the page, as finished markup. Escaping
// them again would turn "<li>" into "&lt;li&gt;", so each text is escaped once, when it enters its
// own row.
TEST_F(DietXhtmlExporterTest, EscapesTheSourcesTextsButNotTheAssembledParts)
{
    m_report.date = "\"Today\"";
    m_report.chartUrl = QUrl::fromLocalFile("/tmp/a&b/chart.png");
    m_report.nutrients = {{{"name", "<Fat>"}, {"amount", "3"}, {"measure", "g"}}};
    m_report.sections = {{{{"name", "Fish & Chips"}, {"total-energy", "10 Kcal"}},
                          {{{"name", "Mac & Cheese"}, {"energy", "10 Kcal"}, {"amount", "1.5"}, {"portion", "cup"}}}}};
    const QString xhtml = page();
    EXPECT_TRUE(xhtml.startsWith("<p>&quot;Today&quot;|&quot;Today&quot;|file:///tmp/a&amp;b/chart.png|"))
        << xhtml.toStdString();
    EXPECT_TRUE(xhtml.contains("<table><tr><td>&lt;Fat&gt;</td><td>3 g</td></tr></table>")) << xhtml.toStdString();
    EXPECT_TRUE(xhtml.contains(
        "<ul title=\"Fish &amp; Chips\" total=\"10 Kcal\"><li>Mac &amp; Cheese, 10 Kcal, 1.5, cup</li></ul>"))
        << xhtml.toStdString();
}

TEST_F(DietXhtmlExporterTest, SectionsHoldTheirFoodsInOrderAndEmptySectionsStay)
{
    // Apple is defined first but listed second below, so an exporter that sorted the foods by name
    // would fail here.
    const Dictionary apple{{"name", "Apple"}, {"energy", "52 Kcal"}, {"amount", "1"}, {"portion", "piece"}};
    const Dictionary bread{{"name", "Bread"}, {"energy", "80 Kcal"}, {"amount", "2"}, {"portion", "slice"}};
    m_report.sections = {{{{"name", "Breakfast"}, {"total-energy", "132 Kcal"}}, {bread, apple}},
                         {{{"name", "Lunch"}, {"total-energy", "0 Kcal"}}, {}}};
    // Lunch has no foods and still gets its list element, with nothing between the tags. Comparing
    // the page's end also shows that nothing but a line break follows the last section.
    EXPECT_TRUE(page().endsWith("<ul title=\"Breakfast\" total=\"132 Kcal\"><li>Bread, 80 Kcal, 2, slice</li>"
                                "<li>Apple, 52 Kcal, 1, piece</li></ul>"
                                "<ul title=\"Lunch\" total=\"0 Kcal\"></ul>\n"))
        << m_exporter.xhtml().toStdString();
}

struct SeparatorCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    int nutrients;
    // The nutrients after which a separator stands, 1-based.
    QList<int> separatedAfter;
};

// GoogleTest finds this overload through the parameter's namespace. Without it, a failure would
// print the struct as raw bytes.
void PrintTo(const SeparatorCase& row, std::ostream* out)
{
    *out << row.name;
}

// Uses WithParamInterface and not TestWithParam, since the exporter fixture already derives from
// testing::Test and a second such base would be ambiguous.
class NutrientSeparatorTest : public DietXhtmlExporterTest, public testing::WithParamInterface<SeparatorCase>
{};

TEST_P(NutrientSeparatorTest, SeparatesEveryNinthNutrientFromTheNext)
{
    const SeparatorCase& row = GetParam();
    // Counts from 1, so a nutrient's name is its position and can be compared directly with
    // separatedAfter.
    for (int number = 1; number <= row.nutrients; ++number)
        m_report.nutrients.append(nutrient(number));
    const QString xhtml = page();
    const QString separator = "<tr class=\"separator\"/>";
    // The count rules out surplus separators and the loop below fixes their places. With 44
    // nutrients they follow 9, 18, 27 and 36; with 18, one follows the last nutrient as well.
    EXPECT_EQ(xhtml.count(separator), row.separatedAfter.size());
    for (const int number : row.separatedAfter) {
        // One arg call replaces both %1 markers, so 9 gives "n9" and "9 g".
        const QString nutrientRow = QStringLiteral("<tr><td>n%1</td><td>%1 g</td></tr>").arg(number);
        EXPECT_TRUE(xhtml.contains(nutrientRow + separator)) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, NutrientSeparatorTest,
                         testing::Values(SeparatorCase{"None", 0, {}}, SeparatorCase{"Eight", 8, {}},
                                         SeparatorCase{"Nine", 9, {9}}, SeparatorCase{"Ten", 10, {9}},
                                         SeparatorCase{"Eighteen", 18, {9, 18}},
                                         SeparatorCase{"FortyFour", 44, {9, 18, 27, 36}}),
                         [](const testing::TestParamInfo<SeparatorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DietXhtmlExporterTest, AKeyWithoutANameIsAProgrammingError)
{
    m_report.nutrients = {{{"", "3"}}};
    // Caught by hand because the message is checked too, and only its end, so whatever precedes
    // that text may differ.
    try {
        m_exporter.reloadData();
        FAIL() << "no assertion";
    } catch (const AssertionFailure& failure) {
        EXPECT_TRUE(QString::fromUtf8(failure.what()).endsWith("Precondition faild.")) << failure.what();
    }
}

struct BrokenTemplatesCase
{
    const char* name;
    // Below tests/data/journal; empty for the application's bundle in an empty resource folder.
    const char* bundle;
    // %1 stands for the bundle's path.
    const char* logLine;
};

void PrintTo(const BrokenTemplatesCase& row, std::ostream* out)
{
    *out << row.name;
}

class BrokenTemplatesTest : public testing::TestWithParam<BrokenTemplatesCase>
{
protected:
    // The environment belongs to the whole process. Left set, the variable would point later tests
    // to a folder that is already deleted.
    void TearDown() override { qunsetenv("ORVELLA_RESOURCES"); }
};

TEST_P(BrokenTemplatesTest, GivesNoPageAndSaysWhy)
{
    const BrokenTemplatesCase& row = GetParam();
    QTemporaryDir emptyResources;
    ASSERT_TRUE(emptyResources.isValid());
    const QString bundlePath = TestData::path(QStringLiteral("journal/") + QString::fromLatin1(row.bundle));
    std::unique_ptr<OVDietXhtmlExporter> exporter;
    // Tests the first character: an empty bundle name selects the constructor without a path,
    // which looks for the default bundle.
    if (*row.bundle) {
        exporter = std::make_unique<OVDietXhtmlExporter>(bundlePath);
    } else {
        // Set before the exporter is built and left set during reloadData, so the lookup finds the
        // empty folder in either step.
        qputenv("ORVELLA_RESOURCES", emptyResources.path().toLocal8Bit());
        exporter = std::make_unique<OVDietXhtmlExporter>();
    }
    FakeDayReport report;
    exporter->setDataSource(&report);
    // Starts after the exporter is built, so the lines compared below are those logged from
    // reloadData on.
    LogCapture log;

    EXPECT_FALSE(exporter->reloadData());

    EXPECT_TRUE(exporter->xhtml().isEmpty());
    QString expected = QString::fromUtf8(row.logLine);
    // Leaves a line without %1 as it is, where QString::arg would complain about the missing
    // marker.
    expected.replace("%1", bundlePath);
    EXPECT_EQ(log.lines(), QStringList{expected});
}

// The cases fail one step later each time: finding the default bundle, opening a bundle, finding a
// template in it, reading that template. The whole line is compared, including whether it starts
// with "ERROR ---".
INSTANTIATE_TEST_SUITE_P(
    Bundles, BrokenTemplatesTest,
    testing::Values(
        BrokenTemplatesCase{
            "NoBundle", "",
            "ERROR --- Default print template 'Default.dietprinttemplate' not found in main application "
            "bundle."},
        BrokenTemplatesCase{"BundleNotAFolder", "Missing.dietprinttemplate",
                            "ERROR --- Loading print template bundle with path '%1' failed."},
        BrokenTemplatesCase{"TemplateMissing", "WithoutFood.dietprinttemplate",
                            "ERROR --- Path for template named 'Food' not found in default print template bundle."},
        BrokenTemplatesCase{"TemplateNotUtf8", "BadUtf8.dietprinttemplate",
                            "Loading print template named 'Food' from path '%1/Food.html' failed."}),
    [](const testing::TestParamInfo<BrokenTemplatesCase>& info) { return std::string(info.param.name); });

} // namespace
