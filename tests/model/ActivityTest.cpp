/*
 * Checks how an activity gets its burned energy, how that energy follows a new duration, and how
 * an activity is carried over through its dictionary form. Two tables of cases feed the
 * parameterised tests, which share one base fixture that puts users and weighings straight into
 * the store. The energy tests save and restart before they read an activity back, so they check
 * what was stored and not the object just made.
 */
#include "UserStoreFixture.h"

#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVUser.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <QUrl>

#include <optional>
#include <ostream>

namespace {

const QString day = QStringLiteral("2011-03-14");

class ActivityTest : public UserStoreFixture
{
protected:
    // Without a goal the attribute stays unset, so the user offers no weight to fall back on.
    OVUser* insertUser(std::optional<double> weightGoal)
    {
        OVUser* user = insertBareUser(1);
        if (weightGoal)
            user->setPrimitiveValue("weightGoal", *weightGoal);
        return user;
    }

    void insertBodyData(OVUser* user, const QString& bodyDay, float weight)
    {
        OVBodyData* bodyData = OVBodyData::insertNewBodyDataIntoMOC(m_context, user);
        bodyData->setPrimitiveValue("consumedOnDay", bodyDay);
        bodyData->setPrimitiveValue("weight", weight);
    }

    // A failed count gives -1, so it cannot pass for an empty store.
    int activityCount() { return m_context->count(store::FetchRequest(OVActivity::entityName)).value_or(-1); }
};

// One row of the energy table. The energy calculated for a typed activity is rate × weight ×
// minutes / 60, for example 3.5 × 80 × 90 / 60 = 420.
struct EnergyCase
{
    const char* name;
    std::optional<float> rate; // nullopt: a free entry without type
    // Counts only when there is no weighed entry: with 70 kg weighed and a goal of 90, half an
    // hour at 8.5 gives 297.5 and not 382.5.
    std::optional<double> weightGoal;
    std::optional<float> lastWeight; // of the newest weighed body data, an older one of 100 kg before it
    qint64 minutes;
    // For a typed activity -1 asks for the calculation, while 123 is kept as given. A free entry
    // keeps 250, but -5 is stored as -1.
    float givenEnergy;
    std::optional<float> burned; // nullopt: refused for want of a weight
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const EnergyCase& energyCase)
{
    return out << energyCase.name;
}

// Adds only the parameter interface, because ActivityTest already derives from testing::Test and
// TestWithParam would bring in a second one.
class ActivityEnergyTest : public ActivityTest, public testing::WithParamInterface<EnergyCase>
{};

TEST_P(ActivityEnergyTest, InsertedActivityBurnsTheEnergyOfItsMinutesForTheUsersWeight)
{
    const EnergyCase& energyCase = GetParam();
    OVUser* user = insertUser(energyCase.weightGoal);
    if (energyCase.lastWeight) {
        insertBodyData(user, "2011-03-01", 100);
        insertBodyData(user, "2011-03-10", *energyCase.lastWeight);
        // The newest entry has weight 0 and counts as not weighed, so the search must go on to 10
        // March. Stopping at neither end matters: with 70 kg there, half an hour at 8.5 gives
        // 297.5, while the 100 kg of 1 March would give 425.
        insertBodyData(user, "2011-03-12", 0);
    }
    OVActivityType* type = energyCase.rate
                               ? OVActivityType::insertActivityTypeWithName("Running", *energyCase.rate, 2, m_context)
                               : nullptr;
    // The user, the weighings and the type are saved first, which leaves the activity as the only
    // new work in the context.
    save();

    Error error;
    OVActivity* activity =
        OVActivity::insertActivity(type, energyCase.minutes, user, energyCase.givenEnergy, day, m_context, &error);

    // Refusal means all of this together: a null result, a filled error and no record left behind.
    if (!energyCase.burned) {
        EXPECT_EQ(activity, nullptr);
        EXPECT_EQ(error.domain(), "Orvella");
        EXPECT_EQ(error.code(), 2);
        EXPECT_EQ(error.localizedDescription(), StringTable::localizedString("OVUserWeightNotSet"));
        EXPECT_EQ(activityCount(), 0) << "nothing is inserted";
        return;
    }
    ASSERT_NE(activity, nullptr);
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(pendingChanges(), QStringList()) << "the activities journal records the insertion";
    save();
    restart();

    const auto activities = m_context->execute(store::FetchRequest(OVActivity::entityName));
    // Stops on a failed fetch as well as on a wrong count, since first() below needs exactly one
    // record.
    ASSERT_TRUE(activities && activities->size() == 1);
    const auto* stored = static_cast<OVActivity*>(activities->first());
    EXPECT_FLOAT_EQ(stored->burnedDeduzovo(), *energyCase.burned);
    EXPECT_EQ(stored->timeAmountInMinutes(), energyCase.minutes);
    EXPECT_EQ(stored->consumedOnDay(), day);
    ASSERT_NE(stored->user(), nullptr);
    EXPECT_EQ(stored->user()->userId(), 1);
    // An activity is unknown exactly when it was inserted without a type.
    EXPECT_EQ(stored->isUnknown(), !energyCase.rate);
    EXPECT_EQ(stored->activityId().size(), 36);
    EXPECT_EQ(stored->value("activityId"), stored->orvellaId());
}

// The expected values can be worked out by hand: 595 is 8.5 × 70 for a full hour, 255 is 8.5 × 60
// for half an hour, and 80 is 6 × 80 for a sixth of one. The minutes of -1 stand for a free entry
// without duration.
INSTANTIATE_TEST_SUITE_P(
    Energies, ActivityEnergyTest,
    testing::Values(EnergyCase{"last weighed entry gives the weight", 8.5f, std::nullopt, 70, 30, -1, 0.5f * 595},
                    EnergyCase{"last weighed entry comes before the weight goal", 8.5f, 90, 70, 30, -1, 0.5f * 595},
                    EnergyCase{"weight goal without weighed entries", 8.5f, 60, std::nullopt, 30, -1, 255},
                    EnergyCase{"ten minutes", 6, 80, std::nullopt, 10, -1, 80},
                    EnergyCase{"longer than an hour", 3.5f, std::nullopt, 80, 90, -1, 420},
                    EnergyCase{"rate with hundredths", 7.25f, 64.5, std::nullopt, 45, -1, 0.75f * 7.25f * 64.5f},
                    EnergyCase{"given energy is kept for a typed activity", 8.5f, std::nullopt, 70, 30, 123, 123},
                    EnergyCase{"no weight known", 8.5f, std::nullopt, std::nullopt, 30, -1, std::nullopt},
                    EnergyCase{"free entry keeps its energy", std::nullopt, std::nullopt, std::nullopt, -1, 250, 250},
                    EnergyCase{"free entry without energy stores minus one", std::nullopt, std::nullopt, std::nullopt,
                               -1, -5, -1}));

TEST_F(ActivityTest, EnergyPerHourIsMinusOneWithoutAnyWeight)
{
    OVActivityType* type = OVActivityType::insertActivityTypeWithName("Swimming", 10, 2, m_context);
    OVUser* user = insertUser(std::nullopt);
    // The keyed value below takes no user argument, so it depends on the current user being set
    // here.
    m_users->setCurrentUser(user);

    EXPECT_FLOAT_EQ(type->kcalForUser(user), -1);
    EXPECT_FLOAT_EQ(type->kcalForUser(nullptr), -1);
    // Without a weight the keyed value is null, while the method returns -1 for the same user.
    EXPECT_TRUE(type->value("kcalForCurrentUser").isNull());
    // The goal alone is enough for the next read, without a save: 10 × 75 = 750 per hour.
    user->setPrimitiveValue("weightGoal", 75.0);
    EXPECT_FLOAT_EQ(type->value("kcalForCurrentUser").toFloat(), 750);
}

// One row of the duration table. The expected energy is oldEnergy × newMinutes / oldMinutes, so
// 300 over 30 minutes becomes 450 over 45, and 500 over 60 becomes 100 over 12.
struct DurationCase
{
    const char* name;
    // With 0 or -1 there is no energy per minute to carry over, so the old energy is expected
    // unchanged.
    qint64 oldMinutes;
    float oldEnergy;
    qint64 newMinutes;
    float newEnergy;
};

std::ostream& operator<<(std::ostream& out, const DurationCase& durationCase)
{
    return out << durationCase.name;
}

class ActivityDurationTest : public ActivityTest, public testing::WithParamInterface<DurationCase>
{};

TEST_P(ActivityDurationTest, NewDurationKeepsTheEnergyPerMinute)
{
    const DurationCase& durationCase = GetParam();
    // A free entry keeps the energy it is given, so each row sets its starting ratio without any
    // weight in play.
    OVActivity* activity = OVActivity::insertActivity(nullptr, durationCase.oldMinutes, insertUser(std::nullopt),
                                                      durationCase.oldEnergy, day, m_context, nullptr);
    // Saved here so that the new duration is a separate edit. It changes both minutes and energy,
    // yet must count as one pending change.
    save();

    activity->setTimeInMinutesWithNotification(durationCase.newMinutes);

    EXPECT_EQ(activity->timeAmountInMinutes(), durationCase.newMinutes);
    EXPECT_FLOAT_EQ(activity->burnedDeduzovo(), durationCase.newEnergy);
    EXPECT_EQ(pendingChanges().size(), 1) << "the changes are logged as one coalesced update of the activity";
}

INSTANTIATE_TEST_SUITE_P(Durations, ActivityDurationTest,
                         testing::Values(DurationCase{"longer", 30, 300, 45, 450},
                                         DurationCase{"shorter", 60, 500, 12, 100},
                                         DurationCase{"not divisible", 45, 100, 20, 100.0f * 20 / 45},
                                         DurationCase{"no duration before keeps the energy", -1, 200, 30, 200},
                                         DurationCase{"zero duration before keeps the energy", 0, 200, 30, 200}));

TEST_F(ActivityTest, PasteboardFormBringsBackDayEnergyMinutesAndType)
{
    OVUser* user = insertUser(80);
    OVActivityType* type = OVActivityType::insertActivityTypeWithName("Cycling", 7, 2, m_context);
    OVActivity* typed = OVActivity::insertActivity(type, 40, user, -1, day, m_context, nullptr);
    OVActivity* free = OVActivity::insertActivity(nullptr, -1, user, 99, "2011-03-15", m_context, nullptr);
    save();

    // Both forms are taken now and used again later, the typed one even after its type has been
    // deleted.
    const QVariantMap typedForm = typed->dictionaryRepresentation();
    const QVariantMap freeForm = free->dictionaryRepresentation();
    // The type travels as a URI, and an entry without type leaves the key out instead of storing
    // an empty one.
    EXPECT_FALSE(freeForm.contains(OVActivity::activityTypeUriKey));

    auto* pasted = static_cast<OVActivity*>(m_context->insertObject(OVActivity::entityName));
    pasted->initFromDictionary(typedForm);
    EXPECT_EQ(pasted->activityType(), type);
    EXPECT_EQ(pasted->consumedOnDay(), day);
    EXPECT_EQ(pasted->timeAmountInMinutes(), 40);
    // 7 × 80 × 40 is 22400, and divided by 60 that gives about 373.33.
    EXPECT_FLOAT_EQ(pasted->burnedDeduzovo(), 7 * 80 * 40 / 60.0f);

    // The same object is filled a second time, so anything left from the first form would show.
    pasted->initFromDictionary(freeForm);
    EXPECT_TRUE(pasted->isUnknown()) << "a missing type entry clears the type";
    EXPECT_EQ(pasted->activityName(), StringTable::localizedString("Other"));
    EXPECT_EQ(pasted->timeAmountInMinutes(), -1);
    EXPECT_FLOAT_EQ(pasted->burnedDeduzovo(), 99);

    OVActivityType::deleteActivityType(type, m_context);
    // The deletion is saved before the old form is used again, so its URI points at a type that is
    // really gone.
    save();
    pasted->initFromDictionary(typedForm);
    EXPECT_EQ(pasted->activityType(), nullptr) << "the URI of a deleted type names no record";
    EXPECT_TRUE(typed->isUnknown()) << "deleting a type leaves its activities without type";
}

} // namespace
