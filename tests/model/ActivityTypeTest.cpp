/*
 * Tests the activity type record: how its rate is stored, which values are derived from it and how
 * the id of a new type is chosen. The rate and id suites take their cases from tables whose first
 * field is the text printed on failure, while two plain tests cover the write-back of a rate and
 * the derived values. The records live in the fixture's m_context. The rate suite saves and
 * restarts before reading back, and the id suite saves only part of its types, so that both stored
 * and pending records are covered.
 */
#include "UserStoreFixture.h"

#include "model/EntityIdUtil.h"
#include "model/OVActivityType.h"
#include "model/OVSettings.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <optional>
#include <ostream>
#include <vector>

namespace {

class ActivityTypeTest : public UserStoreFixture
{
protected:
    OVActivityType* insertType(qint64 id, float rate = 5)
    {
        // The helper takes the id first but the insert call takes the rate first. Both are numbers
        // that convert into each other, so swapped arguments would still compile.
        return OVActivityType::insertActivityTypeWithName(QStringLiteral("Type %1").arg(id), rate, id, m_context);
    }
};

struct RateCase
{
    const char* name;
    float written;
    // Expected stored rate in whole hundredths, cut toward zero: 1.239 gives 123 and -1.239 gives
    // -123.
    qint64 hundredths;
};

std::ostream& operator<<(std::ostream& out, const RateCase& rateCase)
{
    return out << rateCase.name;
}

class ActivityTypeRateTest : public ActivityTypeTest, public testing::WithParamInterface<RateCase>
{};

TEST_P(ActivityTypeRateTest, EveryWayOfWritingTheRateTruncatesToHundredths)
{
    const RateCase& rateCase = GetParam();
    OVActivityType* inserted = insertType(2, rateCase.written);
    // Types 3 and 4 start with the default rate of 5, so a setter or key write without effect
    // would read back as 500, which no case expects.
    OVActivityType* bySetter = insertType(3);
    bySetter->setDeduzovoPerHourFloatValue(rateCase.written);
    OVActivityType* byKey = insertType(4);
    byKey->setValue("deduzovoPerHourFloat", rateCase.written);
    EXPECT_TRUE(inserted->value("isDefault").isNull()) << "the importer sets it, not the insert";
    save();
    restart();

    for (qint64 id : {2, 3, 4}) {
        store::FetchRequest request(OVActivityType::entityName);
        request.predicate = store::Predicate::format("id = %d", {id});
        const auto types = m_context->execute(request);
        // Stops before first() is called when the fetch fails or does not find exactly one type.
        ASSERT_TRUE(types && types->size() == 1) << id;
        const auto* type = static_cast<OVActivityType*>(types->first());
        EXPECT_EQ(type->deduzovoPerHour(), rateCase.hundredths) << "type " << id;
        // The float is compared with the truncated hundredths, not with what was written: 2.999
        // reads back as 2.99.
        EXPECT_FLOAT_EQ(type->value("deduzovoPerHourFloat").toFloat(), static_cast<float>(rateCase.hundredths) / 100.0f)
            << "type " << id;
    }
}

// 2.999 giving 299 rules out rounding to the nearest hundredth. The float nearest to 0.29 lies
// slightly below it, so multiplying by 100 in double precision and cutting would give 28; the
// expected 29 rules that out too.
INSTANTIATE_TEST_SUITE_P(Rates, ActivityTypeRateTest,
                         testing::Values(RateCase{"two decimals", 8.5f, 850},
                                         RateCase{"just below three is not rounded up", 2.999f, 299},
                                         RateCase{"third decimal dropped", 1.239f, 123},
                                         RateCase{"hundredths close below a whole hundredth", 0.29f, 29},
                                         RateCase{"negative truncates toward zero", -1.239f, -123},
                                         RateCase{"zero", 0.0f, 0}));

TEST_F(ActivityTypeTest, RateReadAsFloatAndWrittenBackKeepsItsHundredths)
{
    // The preferences show the rate as a number and write back what they show: that must not lose a hundredth
    // (0.53 as a float is a little below 0.53).
    OVActivityType* type = insertType(2);
    // Covers each rate from 0.00 to 100.00 in steps of a hundredth; the ASSERT ends the loop at
    // the first one lost.
    for (qint64 hundredths = 0; hundredths <= 10000; ++hundredths) {
        type->setDeduzovoPerHour(hundredths);
        type->setDeduzovoPerHourFloatValue(type->deduzovoPerHourFloatValue());
        ASSERT_EQ(type->deduzovoPerHour(), hundredths);
    }
}

TEST_F(ActivityTypeTest, DerivedValuesOfATypeFollowItsRateAndOrigin)
{
    OVActivityType* shipped = insertType(2, 8.5f);
    shipped->setIsDefault(true);
    OVActivityType* own = OVActivityType::insertActivityTypeWithName("Wood chopping", 6, 3, m_context);

    // 8.5 per kilogram times 80 kilograms gives 680.
    EXPECT_FLOAT_EQ(shipped->kcalPer80Kg(), 680);
    EXPECT_FLOAT_EQ(shipped->value("kcalPer80Kg").toFloat(), 680);
    EXPECT_FALSE(shipped->isEditable());
    EXPECT_TRUE(own->value("isEditable").toBool());
    EXPECT_EQ(own->value("localizedName").toString(), "Wood chopping") << "an own type's text comes back as it is";

    Error error;
    // Neither the inserts nor the delete below are saved, so the counts of 2 and then 1 include
    // pending changes of the context.
    EXPECT_EQ(OVActivityType::numberOfActivityTypesInContext(m_context, &error), 2);
    OVActivityType::deleteActivityType(own, m_context);
    EXPECT_EQ(OVActivityType::numberOfActivityTypesInContext(m_context, &error), 1);
    // The entry reads change type/entity type/id: an update of type 2, caused by setIsDefault.
    EXPECT_EQ(pendingChanges(), QStringList({"1/4/2"}))
        << "a set is an update of the type; its insert and delete are left to the callers";
}

struct TypeIdCase
{
    const char* name;
    std::vector<qint64> storedIds;
    std::vector<qint64> unsavedIds;
    // Last id given out, kept as a setting; nullopt writes no setting at all.
    std::optional<qint64> mark;
    // Highest id among the types plus one, or -1 when there are none.
    qint64 storeValue;
    // One more than the larger of storeValue and mark: store value 4 and mark 20 give 21, store
    // value 31 and mark 5 give 32.
    qint64 newId;
};

std::ostream& operator<<(std::ostream& out, const TypeIdCase& idCase)
{
    return out << idCase.name;
}

class ActivityTypeIdTest : public ActivityTypeTest, public testing::WithParamInterface<TypeIdCase>
{};

TEST_P(ActivityTypeIdTest, NewIdLiesAboveTheMarkAndTheStoreAndIsNeverGivenTwice)
{
    const TypeIdCase& idCase = GetParam();
    for (qint64 id : idCase.storedIds)
        insertType(id);
    if (idCase.mark)
        OVSettings::putInt(EntityIdUtil::activityTypeIdKey, *idCase.mark, m_context);
    save();
    // Inserted after the save, so these types exist only in the context when the ids are computed.
    for (qint64 id : idCase.unsavedIds)
        insertType(id);

    EXPECT_EQ(OVActivityType::getNextActivityTypeId(m_context), idCase.storeValue);
    EXPECT_EQ(EntityIdUtil::getNextActivityTypeId(m_context), idCase.newId);
    // Giving out an id also moves the mark to it. That is why the next call returns one more,
    // although no type with the first id was inserted.
    EXPECT_EQ(EntityIdUtil::getInt(EntityIdUtil::activityTypeIdKey, m_context), idCase.newId);
    EXPECT_EQ(EntityIdUtil::getNextActivityTypeId(m_context), idCase.newId + 1) << "the mark only grows";
}

INSTANTIATE_TEST_SUITE_P(Ids, ActivityTypeIdTest,
                         testing::Values(TypeIdCase{"neither types nor mark", {}, {}, std::nullopt, -1, 0},
                                         TypeIdCase{"shipped types from two", {2, 3, 4, 5}, {}, std::nullopt, 6, 7},
                                         TypeIdCase{"unordered ids", {9, 2, 4}, {}, std::nullopt, 10, 11},
                                         TypeIdCase{"mark above the store", {2, 3}, {}, 20, 4, 21},
                                         TypeIdCase{"store above the mark", {2, 30}, {}, 5, 31, 32},
                                         TypeIdCase{"unsaved type counts", {2}, {12}, std::nullopt, 13, 14}));

} // namespace
