/*
 * Checks consumed foods: the grams and nutrients derived from amount, portion and food, the use
 * count of foods, what reaches the change log, the clean-up on save, the clipboard form and the
 * day key. Most tests build a food, a portion and a consumed food with the helpers of
 * ConsumedFoodTest and read the derived values by name. The last part runs on a store of its own,
 * whose model makes consumed foods that note each announced key, to check which derived values a
 * change announces and in what order.
 */
#include "FoodFixture.h"

#include "model/OVConsumedFood.h"
#include "model/OVDataModel.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "model/OVUser.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>

namespace {

class ConsumedFoodTest : public FoodFixture
{
protected:
    // A food with `energy` kcal and `protein` g per 100 g.
    OVFood* foodWith(qint64 code, float energy, float protein)
    {
        OVFood* food = makeFood(code, 0);
        food->nutrientValues()->setNutrientValue("energy", energy);
        food->nutrientValues()->setNutrientValue("protein", protein);
        return food;
    }
    // Starts from a default portion, then attaches it to the food and gives it its weight in
    // grams.
    OVFoodPortion* portionOf(OVFood* food, float grams)
    {
        OVFoodPortion* portion = OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(m_context);
        portion->setPrimitiveValue("food", QVariant::fromValue<store::ManagedObject*>(food));
        portion->setPortionWeight(grams);
        return portion;
    }
    // Goes through the real setters, so a food passed in has its reference count raised by one.
    // Food and portion may be null.
    OVConsumedFood* consumed(OVFood* food, OVFoodPortion* portion, float amount)
    {
        auto* record = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
        record->setFood(food);
        record->setSelectedFoodPortion(portion);
        record->setConsumedAmount(amount);
        return record;
    }
    // grams, then the consumed energy and protein, each read by name as the journal's totals read them.
    static QVariantList derived(const OVConsumedFood* record)
    {
        return {record->value("consumedGrams"), record->value("consumedEnergy"), record->value("consumedProtein")};
    }
};

// Grams come from amount and portion, nutrients from grams and the food's values per 100 g. Each
// step moves one input and checks all three results.
TEST_F(ConsumedFoodTest, DerivedAmountsFollowAmountPortionAndFood)
{
    OVFood* apple = foodWith(11, 52, 0.5f);
    OVFood* bread = foodWith(12, 250, 9);
    OVFoodPortion* slice = portionOf(apple, 150);
    OVFoodPortion* gram = portionOf(apple, 1);
    OVConsumedFood* record = consumed(apple, slice, 2);

    // 2 x 150 g; energy 300 x 52 / 100.
    EXPECT_EQ(derived(record), (QVariantList{300.0f, 156.0f, 1.5f}));
    record->setConsumedAmount(3);
    // 3 x 150 g = 450 g; energy 450 x 52 / 100 = 234, protein 450 x 0.5 / 100 = 2.25.
    EXPECT_EQ(derived(record), (QVariantList{450.0f, 234.0f, 2.25f}));
    record->setSelectedFoodPortion(gram);
    EXPECT_EQ(derived(record), (QVariantList{3.0f, 1.56f, 0.015f}));
    record->setSelectedFoodPortion(slice);
    record->setFood(bread);
    // The slice was made for the apple, yet its 150 g still count: the weight comes from the
    // portion and the nutrients from the new food, 450 x 250 / 100 = 1125.
    EXPECT_EQ(derived(record), (QVariantList{450.0f, 1125.0f, 40.5f}));
    // A change of the food's values shows at once: nothing is stored.
    bread->nutrientValues()->setNutrientValue("energy", 200);
    EXPECT_EQ(record->consumedNutrient("energy"), 900.0f);
    record->setSelectedFoodPortion(nullptr);
    // Without a portion there is no weight, so all derived values are zero rather than missing.
    EXPECT_EQ(derived(record), (QVariantList{0.0f, 0.0f, 0.0f}));
}

TEST_F(ConsumedFoodTest, EveryConsumedNutrientIsReadByItsDerivedKey)
{
    OVFood* food = makeFood(11, 0);
    const QStringList& keys = OVNutrientKeys::allKeys();
    // Gives each nutrient a different value, so that a derived key reading the wrong nutrient
    // shows up.
    for (int index = 0; index < keys.size(); ++index)
        food->nutrientValues()->setNutrientValue(keys.at(index), float(index + 1));
    // 2 x 50 g is exactly 100 g, so each consumed value must equal the food's own, index + 1.
    OVConsumedFood* record = consumed(food, portionOf(food, 50), 2);
    for (int index = 0; index < keys.size(); ++index)
        EXPECT_EQ(record->value(OVNutrientKeys::consumedKey(keys.at(index))), QVariant(float(index + 1)))
            << keys.at(index).toStdString();
    // A consumed food without a food has no nutrients.
    EXPECT_EQ(consumed(nullptr, portionOf(food, 50), 2)->value("consumedEnergy"), QVariant(0.0f));
}

// The count tells how often the food was chosen, not how many records point to it now: taking the
// food away from the first record leaves it at 2.
TEST_F(ConsumedFoodTest, SettingTheFoodCountsAUseOfIt)
{
    OVFood* food = makeFood(11, 0);
    OVConsumedFood* first = consumed(food, nullptr, 1);
    consumed(food, nullptr, 1);
    EXPECT_EQ(food->referenceCount(), 2);
    first->setFood(nullptr);
    EXPECT_EQ(food->referenceCount(), 2);
    EXPECT_EQ(first->food(), nullptr);
}

TEST_F(ConsumedFoodTest, DerivedValuesAreNotRecordedInTheChangeLog)
{
    // Logging is off during setup because the setters used there would leave entries of their own.
    m_changes->disableLogging();
    OVFood* food = makeFood(11, 0);
    OVConsumedFood* record = consumed(food, portionOf(food, 100), 1);
    m_changes->enableLogging();
    record->setConsumedAmount(2);
    // One entry only, the update of the consumed food, although the new amount also moves the
    // grams and all nutrients.
    EXPECT_EQ(pendingChanges(), QStringList{"1/14/" + record->orvellaId()});
}

TEST_F(ConsumedFoodTest, InsertGivesAUuidAlsoReadAsConsumedFoodId)
{
    OVConsumedFood* record = consumed(nullptr, nullptr, 1);
    // 32 hex digits and 4 hyphens, so the text has no braces around it.
    EXPECT_EQ(record->orvellaId().size(), 36);
    EXPECT_EQ(record->value("consumedFoodId"), QVariant(record->orvellaId()));
    // The second name works for writing too: it sets the same id.
    record->setValue("consumedFoodId", "C-7");
    EXPECT_EQ(record->orvellaId(), "C-7");
}

TEST_F(ConsumedFoodTest, MissingOrNegativeAmountBecomesZeroOnSave)
{
    OVConsumedFood* negative = consumed(nullptr, nullptr, -2);
    OVConsumedFood* missing = consumed(nullptr, nullptr, 1);
    // An invalid QVariant clears the attribute, which the float setter cannot do.
    missing->setValue("consumedAmount", QVariant());
    OVConsumedFood* positive = consumed(nullptr, nullptr, 1.5f);
    // The values are corrected by the save, so the checks have to come after it.
    saveQuietly();
    EXPECT_EQ(negative->value("consumedAmount"), QVariant(0.0f));
    EXPECT_EQ(missing->value("consumedAmount"), QVariant(0.0f));
    EXPECT_EQ(positive->consumedAmount(), 1.5f);
}

// Numbers and texts travel as they are, related records as URIs that are looked up again when
// pasting. The source and the pasted record must end up with the very same food, meal and portion
// objects.
TEST_F(ConsumedFoodTest, ClipboardFormCarriesValuesAndRecordsAcross)
{
    OVFood* food = makeFood(11, 0);
    OVFoodPortion* portion = portionOf(food, 30);
    auto* meal = static_cast<OVMeal*>(insert(OVMeal::entityName, {{"sequenceNumber", 2}}));
    OVConsumedFood* source = consumed(food, portion, 2.5f);
    source->setMeal(meal);
    source->setConsumedOnDay("2010-09-14");
    source->setSequenceNumber(3);
    saveQuietly();

    const QVariantMap form = source->dictionaryRepresentation();
    // QVariantMap keeps its keys sorted, hence the alphabetical order.
    EXPECT_EQ(form.keys(),
              (QStringList{"consumedAmount", "consumedOnDay", "foodUriRepresentation", "mealUriRepresentation",
                           "selectedFoodPortionUriRepresentation", "sequenceNumber"}));
    OVConsumedFood* pasted = consumed(nullptr, nullptr, 0);
    pasted->initFromDictionaryRepresentation(form);
    EXPECT_EQ(pasted->food(), food);
    EXPECT_EQ(pasted->meal(), meal);
    EXPECT_EQ(pasted->selectedFoodPortion(), portion);
    EXPECT_EQ(pasted->consumedAmount(), 2.5f);
    EXPECT_EQ(pasted->consumedOnDay(), "2010-09-14");
    EXPECT_EQ(pasted->sequenceNumber(), 3);
    // 2.5 x 30 g: the derived grams follow from the pasted amount and portion and are not part of
    // the form.
    EXPECT_EQ(pasted->consumedGrams(), 75.0f);
    // One use by the source and one by the pasted record, so pasting counts like choosing the
    // food.
    EXPECT_EQ(food->referenceCount(), 2);
}

TEST_F(ConsumedFoodTest, ClipboardFormOfAGoneRecordOrWithoutRelationsGivesNull)
{
    OVConsumedFood* bare = consumed(nullptr, nullptr, 1);
    // Relations and values that are not set are left out of the form rather than written as null.
    EXPECT_EQ(bare->dictionaryRepresentation().keys(), QStringList{"consumedAmount"});

    OVFood* food = makeFood(11, 0);
    OVConsumedFood* source = consumed(food, nullptr, 1);
    saveQuietly();
    const QVariantMap form = source->dictionaryRepresentation();
    // The form still holds the food's URI, which now leads to no record; pasting must then give a
    // null food.
    m_context->deleteObject(food);
    saveQuietly();
    OVConsumedFood* pasted = consumed(nullptr, nullptr, 0);
    pasted->initFromDictionaryRepresentation(form);
    EXPECT_EQ(pasted->food(), nullptr);
    EXPECT_EQ(pasted->meal(), nullptr);
}

// The journal's day key is the local day, not the day in universal time.
TEST(ConsumedFoodDayTest, LateEveningKeepsItsLocalDay)
{
    const QByteArray previous = qgetenv("TZ");
    // A fixed zone makes the result independent of the machine: four hours behind universal time
    // in September, five in December. 23:30 on 14 September is 03:30 on the 15th in universal
    // time. tzset() makes the C library take up the new value.
    qputenv("TZ", "EST5EDT,M3.2.0,M11.1.0");
    tzset();
    const QDateTime lateEvening(QDate(2010, 9, 14), QTime(23, 30), Qt::LocalTime);
    const QDateTime newYearsEve(QDate(2010, 12, 31), QTime(22, 0), Qt::LocalTime);
    const QString lateEveningKey = OVConsumedFood::dayIdFromDate(lateEvening);
    // Passed in as universal time, where it is already 03:00 on 1 January, so the key is right
    // only if the date is first turned into local time.
    const QString newYearsEveKey = OVConsumedFood::dayIdFromDate(newYearsEve.toUTC());
    const QString utcDay = lateEvening.toUTC().date().toString(Qt::ISODate);
    // The zone is restored before anything is checked, because a failed ASSERT returns at once and
    // would leave it changed for later tests. A null array means the variable was not set, which
    // differs from an empty one.
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();

    ASSERT_EQ(utcDay, "2010-09-15");
    EXPECT_EQ(lateEveningKey, "2010-09-14");
    EXPECT_EQ(newYearsEveKey, "2010-12-31");
}

// Consumed foods that note the keys their change hook announces.
class AnnouncingConsumedFood : public OVConsumedFood
{
public:
    void didChangeValueForKey(const QString& key) override
    {
        announced.append(key);
        // The base hook still runs, so the record behaves as usual apart from the notes.
        OVConsumedFood::didChangeValueForKey(key);
    }
    QStringList announced;
};

// Hands the meal entities a factory for consumed foods, so that inserting one gives an
// AnnouncingConsumedFood. The cast in the test below relies on this.
std::unique_ptr<store::ObjectModel> announcingModel()
{
    auto model = std::make_unique<store::ObjectModel>(OVDataModel::currentVersion);
    OVFood::addEntities(*model);
    OVUser::addEntities(*model);
    OVMeal::addEntities(*model, [] { return std::make_unique<AnnouncingConsumedFood>(); });
    return model;
}

struct AnnouncementCase
{
    const char* name;
    QString changedKey;
    // False for the food, since grams depend only on amount and portion.
    bool gramsAnnounced;

    // Lets the test framework print the case's name instead of its raw bytes.
    friend void PrintTo(const AnnouncementCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ConsumedFoodAnnouncementTest : public testing::TestWithParam<AnnouncementCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_stack = std::make_unique<OVStoreStack>(
            OVStoreStack::Configuration{.applicationSupportRoot = m_root.path(), .modelFactory = announcingModel});
        m_context = m_stack->managedObjectContext();
    }

    // Declared before the stack, so that the folder is removed only after the stack is gone.
    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    store::ObjectContext* m_context = nullptr;
};

// The list is compared as a whole: the changed key first, then the grams if they move, then all
// consumed nutrients in the order of allKeys(). An extra, repeated or reordered key fails, and so
// would one noted while the record was inserted.
TEST_P(ConsumedFoodAnnouncementTest, ChangeAnnouncesTheDerivedValuesItMoves)
{
    auto* record = static_cast<AnnouncingConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
    store::ManagedObject* food = m_context->insertObject(OVFood::entityName);
    store::ManagedObject* portion = m_context->insertObject(OVFoodPortion::entityName);
    const QVariant newValue = GetParam().changedKey == "consumedAmount" ? QVariant(2.0f)
                              : GetParam().changedKey == "food"         ? QVariant::fromValue(food)
                                                                        : QVariant::fromValue(portion);
    record->setValue(GetParam().changedKey, newValue);

    QStringList expected{GetParam().changedKey};
    if (GetParam().gramsAnnounced)
        expected.append("consumedGrams");
    for (const QString& key : OVNutrientKeys::allKeys())
        expected.append(OVNutrientKeys::consumedKey(key));
    EXPECT_EQ(record->announced, expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, ConsumedFoodAnnouncementTest,
                         testing::Values(AnnouncementCase{"Amount", "consumedAmount", true},
                                         AnnouncementCase{"Portion", "selectedFoodPortion", true},
                                         AnnouncementCase{"Food", "food", false}),
                         [](const testing::TestParamInfo<AnnouncementCase>& info) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters and digits.
                             return std::string(info.param.name);
                         });

} // namespace
