/*
 * Tests the controller that feeds a day's meals, foods, nutrients and chart to the XHTML diet
 * exporter. The tests mostly act as the exporter: asking for the date gathers the day's data, and
 * later questions about sections, foods and nutrients are answered from what was gathered. The
 * chart renderer is replaced by a callback that records its arguments and returns a small coloured
 * image. A last test runs the real exporter and compares the whole page with a reference file.
 */
#include "DayReportFixture.h"
#include "journal/OVDietXhtmlExporter.h"
#include "journal/OVDietXhtmlExporterController.h"
#include "model/OVConsumedFood.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVConsumedEnergyTotals.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

using Dictionary = OVDietXhtmlExporterDataSource::Dictionary;

// The arguments of one call to the chart renderer, kept so that tests can check the unrounded
// totals.
struct RenderedChart
{
    OVConsumedEnergyTotals totals;
    float energyGoal;
};

class DietXhtmlExporterControllerTest : public DayReportFixture
{
protected:
    // The base fixture comes first, since the controller needs its store and current user. The
    // fixed locale decides the date format and decimal point that the tests expect.
    void SetUp() override
    {
        DayReportFixture::SetUp();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // The date is a callback, not a value, so a test that changes m_day gets the new day at
        // the next gathering.
        m_controller = std::make_unique<OVDietXhtmlExporterController>(
            [this] { return selectedDate(); },
            [this](const OVConsumedEnergyTotals& totals, float energyGoal) {
                m_charts.append({totals, energyGoal});
                QImage image(8, 2, QImage::Format_ARGB32);
                // The call has already been appended, so a size of 1 means the first chart. Red
                // for the first and blue for later ones lets a test see which rendering is in the
                // file.
                image.fill(m_charts.size() == 1 ? Qt::red : Qt::blue);
                return image;
            });
        m_exporter.setDataSource(m_controller.get());
    }

    void TearDown() override
    {
        // Destroyed while the model still exists, before the base class takes down the store and
        // the managers.
        m_controller.reset();
        QLocale::setDefault(m_previousLocale);
        DayReportFixture::TearDown();
    }

    // Asks for the date, which gathers the day, as the exporter does first.
    QString gatherDay() { return m_controller->dateForDietXhtmlExporter(m_exporter); }

    // Calls the controller as the exporter would, without gathering; call gatherDay() first or the
    // result reflects an earlier state.
    QList<Dictionary> sections()
    {
        QList<Dictionary> found;
        for (int section = 0; section < m_controller->numberOfSectionsForDietXhtmlExporter(m_exporter); ++section)
            found.append(m_controller->dictionaryRepresentationForSection(m_exporter, section));
        return found;
    }

    QList<Dictionary> foodsOfSection(int section)
    {
        QList<Dictionary> found;
        for (int food = 0; food < m_controller->numberOfFoodsInSection(m_exporter, section); ++food)
            found.append(m_controller->dictionaryRepresentationForFood(m_exporter, food, section));
        return found;
    }

    QList<Dictionary> nutrients()
    {
        QList<Dictionary> found;
        for (int nutrient = 0; nutrient < m_controller->numberOfNutrientsForDietXhtmlExporter(m_exporter); ++nutrient)
            found.append(m_controller->dictionaryRepresentationForNutrient(m_exporter, nutrient));
        return found;
    }

    // An unknown name gives an empty dictionary, whose amount is an empty string and so fails a
    // comparison with any expected number.
    Dictionary nutrientNamed(const QString& name)
    {
        for (const Dictionary& nutrient : nutrients()) {
            if (nutrient.value("name") == name)
                return nutrient;
        }
        return {};
    }

    // 1.5 cups of 10 g with 84 kcal per 100 g: 12.6 kcal. A slice of bread of 10 g with 25 g protein per 100 g.
    void eatBreakfastAndLunch()
    {
        consume(makeFood("Fish & Chips", {{"energy", 84}}, "cup", 10), "Breakfast", 1.5, 1);
        consume(makeFood("Bread", {{"energy", 250}, {"protein", 25}}, "slice", 10), "Lunch", 1, 2);
    }

    // A default-constructed QLocale copies the current default. This happens when the fixture is
    // constructed, before SetUp() changes the default, so TearDown() can restore it.
    QLocale m_previousLocale;
    std::unique_ptr<OVDietXhtmlExporterController> m_controller;
    OVDietXhtmlExporter m_exporter;
    QList<RenderedChart> m_charts;
};

TEST_F(DietXhtmlExporterControllerTest, AnEmptyDayGivesEveryMealAnEmptySection)
{
    EXPECT_EQ(gatherDay(), "March 5, 2024");

    // Sections follow the meals' start hours, not the order in which the fixture sets them: snacks
    // at 15:00 come before dinner at 18:00.
    const QList<Dictionary> expectedSections{{{"name", "Breakfast"}, {"total-energy", "0 Kcal"}},
                                             {{"name", "Lunch"}, {"total-energy", "0 Kcal"}},
                                             {{"name", "Snacks"}, {"total-energy", "0 Kcal"}},
                                             {{"name", "Dinner"}, {"total-energy", "0 Kcal"}}};
    EXPECT_EQ(sections(), expectedSections);
    for (int section = 0; section < 4; ++section)
        EXPECT_TRUE(foodsOfSection(section).isEmpty()) << section;
    const QList<Dictionary> allNutrients = nutrients();
    // A nutrient without any value is still listed, with amount 0, so the count equals the full
    // key list even on an empty day.
    ASSERT_EQ(allNutrients.size(), OVNutrientKeys::allKeys().size());
    EXPECT_EQ(allNutrients.first(), (Dictionary{{"name", "Energy"}, {"amount", "0"}, {"measure", "kcal"}}));
    for (const Dictionary& nutrient : allNutrients)
        EXPECT_EQ(nutrient.value("amount"), "0") << nutrient.value("name").toStdString();
    EXPECT_EQ(m_controller->dietXhtmlExporter(m_exporter, "energy-goal"), "2000 Kcal");
    // A key the controller does not serve gives no value at all, which differs from an empty text.
    EXPECT_EQ(m_controller->dietXhtmlExporter(m_exporter, "date"), std::nullopt);
}

TEST_F(DietXhtmlExporterControllerTest, ListsTheDaysFoodsOfTheCurrentUserUnderTheirMeals)
{
    eatBreakfastAndLunch();
    OVFood* apple = makeFood("Apple", {{"energy", 50}}, "piece", 100);
    consume(apple, "Breakfast", 1, 3);
    // This record and the other user's below must both be left out: one has the wrong day, the
    // other the wrong user. Counting either would raise breakfast above 63 kcal.
    consume(apple, "Breakfast", 2, 4, m_day.addDays(1));
    OVUser* otherUser = OVUser::insertNewUserIntoMOC(m_context);
    consume(apple, "Breakfast", 3, 5, m_day, otherUser);
    gatherDay();

    // 12.6 kcal of fish and chips plus 50 kcal of apple make 62.6, shown as 63. The sum is rounded
    // once, from the exact values.
    EXPECT_EQ(sections().value(0), (Dictionary{{"name", "Breakfast"}, {"total-energy", "63 Kcal"}}));
    const QList<Dictionary> breakfast{
        {{"name", "Fish & Chips"}, {"energy", "13 Kcal"}, {"amount", "1.5"}, {"portion", "cup"}},
        {{"name", "Apple"}, {"energy", "50 Kcal"}, {"amount", "1"}, {"portion", "piece"}}};
    EXPECT_EQ(foodsOfSection(0), breakfast);
    EXPECT_EQ(sections().value(1), (Dictionary{{"name", "Lunch"}, {"total-energy", "25 Kcal"}}));
    EXPECT_EQ(foodsOfSection(1).size(), 1);
    // 12.6 + 25 + 50 kcal; 2.5 g protein rounds up.
    EXPECT_EQ(nutrientNamed("Energy").value("amount"), "88");
    EXPECT_EQ(nutrientNamed("Protein").value("amount"), "3");
}

TEST_F(DietXhtmlExporterControllerTest, GathersTheDayAnewAtEveryReport)
{
    gatherDay();
    eatBreakfastAndLunch();
    // Breakfast has been eaten by now, but the controller still answers from the day gathered
    // before it; only the next request for the date picks it up.
    EXPECT_TRUE(foodsOfSection(0).isEmpty());
    gatherDay();
    EXPECT_EQ(foodsOfSection(0).size(), 1);
    m_day = m_day.addDays(1);
    EXPECT_EQ(gatherDay(), "March 6, 2024");
    EXPECT_TRUE(foodsOfSection(0).isEmpty());
}

TEST_F(DietXhtmlExporterControllerTest, AUserWithoutEnergyGoalGetsTheDefaultGoal)
{
    // Removing the goal object leaves the user without a goal of his own, so the value stored
    // under the daily intake key, 1800, must take its place.
    m_context->deleteObject(currentUser()->energyGoal());
    save();
    UserDefaults::standardUserDefaults().setValue(OVNutrientKeys::dailyIntakeGoalKey("energy"), 1800);
    gatherDay();

    EXPECT_EQ(m_controller->dietXhtmlExporter(m_exporter, "energy-goal"), "1800 Kcal");
    // The URL is not needed here; the call makes the controller invoke the renderer, which shows
    // that the chart gets the same fallback goal as the text.
    m_controller->chartImageUrlForDietXhtmlExporter(m_exporter);
    ASSERT_EQ(m_charts.size(), 1);
    EXPECT_EQ(m_charts[0].energyGoal, 1800);
}

TEST_F(DietXhtmlExporterControllerTest, WritesTheChartAsPngIntoAFolderOfItsOwn)
{
    eatBreakfastAndLunch();
    gatherDay();
    const QUrl first = m_controller->chartImageUrlForDietXhtmlExporter(m_exporter);
    ASSERT_TRUE(first.isLocalFile());
    const QString path = first.toLocalFile();
    ASSERT_EQ(m_charts.size(), 1);
    // 15 g at 84 kcal per 100 g is 12.6, and 10 g of bread at 250 adds 25. The chart receives 37.6
    // and 2.5 g of protein unrounded, unlike the texts; the tolerance allows for float arithmetic.
    EXPECT_NEAR(m_charts[0].totals.energy, 37.6, 0.001);
    EXPECT_NEAR(m_charts[0].totals.protein, 2.5, 0.001);
    EXPECT_EQ(m_charts[0].energyGoal, 2000);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The hex escape ends after 89 because P is not a hex digit, so the literal is the first four
    // bytes of the PNG signature.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
    file.close();
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // Masks out the owner's bits and expects the rest to be empty: the folder must be closed to
    // group and others.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                                      QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());

    // A second request renders again but keeps the same address. The blue pixel checked next
    // proves that the file was overwritten and not merely reused.
    EXPECT_EQ(m_controller->chartImageUrlForDietXhtmlExporter(m_exporter), first);
    EXPECT_EQ(QImage(path).pixelColor(0, 0), QColor(Qt::blue));

    // The folder belongs to the controller and must vanish with it, so its path was taken
    // beforehand.
    m_controller.reset();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath()));
}

TEST_F(DietXhtmlExporterControllerTest, ASmallDayGivesTheReferencePage)
{
    eatBreakfastAndLunch();

    // No gatherDay() is needed here, because the exporter asks its data source for the date itself
    // before the rest.
    ASSERT_TRUE(m_exporter.reloadData());

    // The chart lies in a new folder at every run.
    QString page = m_exporter.xhtml();
    // Asking again yields the same URL as during the export, so it can be found in the page and
    // replaced by fixed text. It has to be fully encoded, as it is in the page, or the replacement
    // would find nothing.
    page.replace(m_controller->chartImageUrlForDietXhtmlExporter(m_exporter).toString(QUrl::FullyEncoded),
                 "CHART-IMAGE-URL");
    QFile reference(TestData::path("journal/DayReport-ref.xhtml"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    EXPECT_EQ(page, QString::fromUtf8(reference.readAll()));

    // Checks the page as exported, before the replacement. A food name such as "Fish & Chips"
    // would make the XML malformed if its ampersand were not escaped.
    QXmlStreamReader xml(m_exporter.xhtml());
    // atEnd() is also true after a parse error, so the loop ends on malformed input and the check
    // below reports where it stopped.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
}

} // namespace
