/*
 * Writes a small journal of eaten foods as comma-separated text and compares it with a stored
 * golden file, once per locale in the parameter list. The fixture swaps the process-wide default
 * locale before a test and puts the old one back afterwards, so the text function runs under the
 * separators of the locale being tested. The records are built in the fixture's store context and
 * handed to the static text function without a save in between. A second test covers a journal
 * with no records.
 */
#include "UserStoreFixture.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientValues.h"
#include "platform/store/ObjectContext.h"
#include "support/TestData.h"

#include <QFile>
#include <QLocale>

#include <ostream>

namespace {

struct TextFormCase
{
    const char* name;
    const char* locale;
    const char* goldenFile;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const TextFormCase& textFormCase, std::ostream* out)
{
    *out << textFormCase.name;
}

// Two lines of a journal: a food whose name holds a quote, a comma and a line break, eaten in a portion large enough
// for grouping separators, and a food without a portion or values.
class ConsumedFoodTextFormTest : public UserStoreFixture, public testing::WithParamInterface<TextFormCase>
{
protected:
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        // QLocale() copies the current default, so it has to be taken before setDefault replaces
        // it.
        m_previousLocale = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale)));
    }
    void TearDown() override
    {
        // The default locale outlives the fixture; left in place, it would change number formats
        // in tests that run later in the same process.
        QLocale::setDefault(m_previousLocale);
        UserStoreFixture::TearDown();
    }

    // Both portion and meal may be null: the tea is recorded with neither.
    OVConsumedFood* consumed(OVFood* food, OVFoodPortion* portion, float amount, OVMeal* meal, qint64 sequence)
    {
        auto* record = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
        record->setFood(food);
        record->setSelectedFoodPortion(portion);
        record->setConsumedAmount(amount);
        record->setMeal(meal);
        record->setConsumedOnDay(QStringLiteral("2024-03-05"));
        record->setSequenceNumber(sequence);
        return record;
    }

    QList<OVNutrientDescription*> energyAndProtein()
    {
        return {OVNutrientDescription::findNutrientDescriptionWithKey(QStringLiteral("energy"), m_context),
                OVNutrientDescription::findNutrientDescriptionWithKey(QStringLiteral("protein"), m_context)};
    }

    QLocale m_previousLocale;
};

TEST_P(ConsumedFoodTextFormTest, TheCommaFormMatchesItsGoldenFile)
{
    OVMeal* breakfast = OVMeal::addMealWithName(QStringLiteral("Breakfast"), 1, m_context);
    OVFood* apple = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
    apple->setMainDescription(QStringLiteral("Apple \"Gala\", sliced\nfresh"));
    apple->nutrientValues()->setNutrientValue(QStringLiteral("energy"), 52.5f);
    apple->nutrientValues()->setNutrientValue(QStringLiteral("protein"), 0.26f);
    OVFoodPortion* bowl = OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(m_context);
    bowl->setPortionDescription(QStringLiteral("bowl"));
    // With grouping, 1500 reads 1,500 in en_US and 1.500 in de_DE.
    bowl->setPortionWeight(1500);
    OVFood* tea = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
    tea->setMainDescription(QStringLiteral("Tea"));

    const QString text = OVConsumedFood::textualRepresentationForConsumedFoods(
        {consumed(apple, bowl, 1.5f, breakfast, 1), consumed(tea, nullptr, 2, nullptr, 2)},
        OVConsumedFood::CellFormat::Comma, energyAndProtein());

    QFile golden(TestData::path(QStringLiteral("model/") + QString::fromLatin1(GetParam().goldenFile)));
    // Opened without the Text flag, so line ends are compared exactly as stored in the golden
    // file.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(golden.readAll()).toStdString());
}

TEST_P(ConsumedFoodTextFormTest, WithoutConsumedFoodsTheTextIsTheHeaderLine)
{
    const QString text = OVConsumedFood::textualRepresentationForConsumedFoods({}, OVConsumedFood::CellFormat::Comma,
                                                                               energyAndProtein());
    EXPECT_EQ(text, OVConsumedFood::textualRepresentationHeaderWithFormat(OVConsumedFood::CellFormat::Comma,
                                                                          energyAndProtein()) +
                        QLatin1Char('\n'));
    // This holds for both locales: the column titles stay in English and quoted whatever the
    // default locale is.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"Date\",\"Meal\",\"Food\",\"Amount\",\"Portion\",")));
}

INSTANTIATE_TEST_SUITE_P(Locales, ConsumedFoodTextFormTest,
                         testing::Values(TextFormCase{"English", "en_US", "journal-en_US.csv"},
                                         TextFormCase{"German", "de_DE", "journal-de_DE.csv"}),
                         [](const testing::TestParamInfo<TextFormCase>& info) { return info.param.name; });

} // namespace
