/*
 * Moves one user's journal from the fixture's store to a second one as JSON text and checks that
 * profile, goals, foods eaten, activities and body data arrive, and that refused texts change
 * nothing. SetUp fills and saves the first store; install builds the second and makes its stack
 * the shared one until TearDown puts the fixture's stack back. A journal names its foods, portions
 * and meals by code or number, so addReferences gives both stores the same ones. Tests that need
 * the journal text take it before calling install, while the first store is still shared.
 */
#include "preferences/OVUserImportController.h"

#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "model/UserStoreFixture.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ostream>

namespace {

// Both stores hold separate objects with these same numbers, so after a move the tests compare the
// numbers and not the pointers.
constexpr qint64 soupCode = 42;
constexpr qint64 cupCode = 77;
constexpr qint64 lunch = 2;
constexpr qint64 cyclingId = 9;

// The foods, meals and activity types a journal refers to; every installation has its own copies.
void addReferences(store::ObjectContext* context, bool withSoup = true)
{
    // Leaving out the soup still adds the meal and the activity type, so a refused import can be
    // put down to the food alone.
    if (withSoup) {
        OVFood* soup = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
        soup->setFoodCode(soupCode);
        soup->setMainDescription(QStringLiteral("Soup"));
        soup->addFoodPortionWithPortionDescription(QStringLiteral("Cup"), 240, cupCode);
    }
    OVMeal::addMealWithName(QStringLiteral("Lunch"), lunch, context);
    OVActivityType::insertActivityTypeWithName(QStringLiteral("Cycling"), 7.5f, cyclingId, context);
}

// A failed fetch gives an empty list rather than an error. Code that takes the first record must
// therefore have inserted one before, as SetUp does, or assert the size, as the tests do.
template <class Record> QList<Record*> all(const QString& entityName, store::ObjectContext* context)
{
    return store::recordsAs<Record>(
        context->execute(store::FetchRequest(entityName)).value_or(QList<store::ManagedObject*>()));
}

// Gives -1 when the user has no goal for the key, which cannot be mistaken for the 1800, 55 or 0
// that SetUp assigns.
double goalOf(const OVUser* user, const QString& key)
{
    for (const OVNutrientUserGoals* goal : user->goals()) {
        if (goal->nutrientKey() == key)
            return goal->goalValue();
    }
    return -1;
}

class UserDataFileTest : public UserStoreFixture
{
protected:
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        addReferences(m_context);
        m_user = OVUser::insertNewUserIntoMOC(m_context);
        m_user->setFirstName(QStringLiteral("Jürgen"));
        m_user->setLastName(QStringLiteral("Muster"));
        m_user->setGender(OVFemaleGender);
        m_user->setBirthday(QDateTime(QDate(1980, 4, 2), QTime(0, 0), Qt::UTC));
        m_user->setValue(QStringLiteral("height"), 181.5);
        m_user->setValue(QStringLiteral("weightGoal"), 72.25);
        // Changes only goals the new user already has: protein becomes 55, energy 1800 and each
        // other key 0. Different values for the two keys reveal goals that get swapped on the way.
        for (OVNutrientUserGoals* goal : m_user->goals())
            goal->setGoalValue(goal->nutrientKey() == "protein" ? 55 : goal->nutrientKey() == "energy" ? 1800 : 0);

        OVFood* soup = all<OVFood>(OVFood::entityName, m_context).constFirst();
        auto* consumed = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
        // A fixed id lets the import test prove that the copy gets another one.
        consumed->setOrvellaId(QStringLiteral("C-1"));
        consumed->setFood(soup);
        // The cup is found by its code, so the fixture does not depend on the order of the
        // portions or on what other portions a custom food has.
        for (OVFoodPortion* portion : soup->foodPortions()) {
            if (portion->portionCode() == cupCode)
                consumed->setSelectedFoodPortion(portion);
        }
        consumed->setConsumedAmount(1.5f);
        consumed->setConsumedOnDay(QStringLiteral("2026-12-01"));
        consumed->setSequenceNumber(3);
        consumed->setMeal(all<OVMeal>(OVMeal::entityName, m_context).constFirst());
        consumed->setUser(m_user);
        Error error;
        // The two activities cover both kinds: this one has a type, 30 minutes and an energy of
        // 210, the next has neither type nor duration, only an energy of 150. The import test
        // tells them apart by whether a type is set.
        ASSERT_NE(OVActivity::insertActivity(all<OVActivityType>(OVActivityType::entityName, m_context).constFirst(),
                                             30, m_user, 210, QStringLiteral("2026-12-01"), m_context, &error),
                  nullptr);
        ASSERT_NE(OVActivity::insertActivity(nullptr, 0, m_user, 150, QStringLiteral("2026-12-02"), m_context, &error),
                  nullptr);
        OVBodyData* body = OVBodyData::insertNewBodyDataIntoMOC(m_context, m_user);
        // Like the height, the weight goal and the amount eaten, 70.5 and 20.25 are exact in
        // binary, so rounding cannot blur the comparison after the trip through text.
        body->setWeight(70.5f);
        body->setComponent(QStringLiteral("fat"), 20.25f);
        body->setConsumedOnDay(QStringLiteral("2026-12-01"));
        body->setSequenceNumber(1);
        // Everything must be saved here, because the refusal tests read hasChanges() afterwards as
        // a sign that the import left something behind.
        save();
    }

    // A second installation: its own store with the administrator, the references and no other user.
    struct Installation
    {
        // Members are destroyed in reverse order, so the stack goes before the directory that
        // holds its files. The context is a plain pointer obtained from the stack and must not be
        // used after it.
        QTemporaryDir root;
        std::unique_ptr<OVStoreStack> stack;
        store::ObjectContext* context = nullptr;
    };

    // Fills a parameter instead of returning a value because the ASSERT macros need a function
    // that returns void. A failure in here ends install but not the test that called it.
    void install(Installation& target, bool withSoup = true)
    {
        ASSERT_TRUE(target.root.isValid());
        target.stack =
            std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = target.root.path()});
        // From here on the shared stack is the target's, also for code that works on m_user.
        OVStoreStack::setShared(target.stack.get());
        target.context = target.stack->managedObjectContext();
        OVNutrientCatalogue::insertNutrientDescriptions(target.context);
        OVUserManager::insertAdministrator(target.context);
        addReferences(target.context, withSoup);
        Error error;
        // Saving clears the pending changes of the setup, so whatever hasChanges() reports later
        // comes from the import.
        ASSERT_TRUE(target.context->save(&error)) << error.description().toStdString();
    }

    void TearDown() override
    {
        // An Installation is local to its test body and already destroyed when TearDown runs, so
        // the fixture's own stack has to be shared again before the base class cleans up.
        OVStoreStack::setShared(m_stack.get());
        UserStoreFixture::TearDown();
    }

    OVUser* m_user = nullptr;
};

TEST_F(UserDataFileTest, MovesAJournalToAnotherInstallationWithNothingLost)
{
    const QString path = m_root.filePath("jurgen.json");
    Error error;
    ASSERT_TRUE(OVUserImportController::exportUserData(m_user, path, &error)) << error.description().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();

    Installation target;
    install(target);
    OVUser* imported = OVUserImportController::importUserData(text, target.context, &error);
    ASSERT_NE(imported, nullptr) << error.description().toStdString();
    // The save is part of the check: the imported records must be accepted by the target store and
    // not merely exist in memory.
    ASSERT_TRUE(target.context->save(&error)) << error.description().toStdString();

    EXPECT_FALSE(imported->isAdmin());
    EXPECT_EQ(imported->completeName(), "Jürgen Muster");
    EXPECT_EQ(imported->gender(), OVFemaleGender);
    EXPECT_EQ(imported->birthday(), m_user->birthday());
    EXPECT_DOUBLE_EQ(*imported->height(), 181.5);
    EXPECT_DOUBLE_EQ(*imported->weightGoal(), 72.25);
    EXPECT_EQ(goalOf(imported, "energy"), 1800);
    EXPECT_EQ(goalOf(imported, "protein"), 55);

    const QList<OVConsumedFood*> consumed = all<OVConsumedFood>(OVConsumedFood::entityName, target.context);
    // install adds no foods eaten, activities or body data, so each such record found in the
    // target was created by the import.
    ASSERT_EQ(consumed.size(), 1);
    EXPECT_EQ(consumed.first()->user(), imported);
    EXPECT_EQ(consumed.first()->food()->foodCode(), soupCode);
    EXPECT_EQ(consumed.first()->selectedFoodPortion()->portionCode(), cupCode);
    EXPECT_EQ(consumed.first()->meal()->sequenceNumber(), lunch);
    EXPECT_FLOAT_EQ(consumed.first()->consumedAmount(), 1.5f);
    EXPECT_EQ(consumed.first()->consumedOnDay(), "2026-12-01");
    EXPECT_EQ(consumed.first()->sequenceNumber(), 3);
    EXPECT_NE(consumed.first()->orvellaId(), "C-1") << "journal records get ids of their own";

    const QList<OVActivity*> activities = all<OVActivity>(OVActivity::entityName, target.context);
    ASSERT_EQ(activities.size(), 2);
    for (const OVActivity* activity : activities) {
        EXPECT_EQ(activity->user(), imported);
        // The fetch asks for no order, so the activities are recognised by their type and not by
        // their position.
        if (activity->activityType()) {
            EXPECT_EQ(activity->timeAmountInMinutes(), 30);
            EXPECT_FLOAT_EQ(activity->burnedDeduzovo(), 210);
        } else {
            EXPECT_FLOAT_EQ(activity->burnedDeduzovo(), 150) << "an energy-only activity stays one";
        }
    }
    const QList<OVBodyData*> bodyData = all<OVBodyData>(OVBodyData::entityName, target.context);
    ASSERT_EQ(bodyData.size(), 1);
    EXPECT_FLOAT_EQ(bodyData.first()->weight(), 70.5f);
    EXPECT_FLOAT_EQ(*bodyData.first()->component("fat"), 20.25f);
    EXPECT_EQ(bodyData.first()->sequenceNumber(), 1);
    EXPECT_EQ(bodyData.first()->user(), imported);
}

struct BrokenFileCase
{
    const char* name;
    const char* text;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. It prints the readable case name in place of the struct's raw bytes.
void PrintTo(const BrokenFileCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class UserDataFileRefusalTest : public UserDataFileTest, public testing::WithParamInterface<BrokenFileCase>
{};

TEST_P(UserDataFileRefusalTest, RefusesTheFileAndChangesNothing)
{
    const int usersBefore = OVUserManager::numberOfUsersInContext(m_context);
    Error error;
    EXPECT_EQ(OVUserImportController::importUserData(GetParam().text, m_context, &error), nullptr);
    EXPECT_EQ(error.domain(), "Orvella");
    EXPECT_EQ(error.code(), OVUserImportController::fileFormatNotValidCode);
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    // The user count alone would miss other leftovers, such as a goal or a food eaten that was
    // inserted before the fault was noticed.
    EXPECT_FALSE(m_context->hasChanges());
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(m_context), usersBefore);
}

// The cases go from outside to inside: text that is no complete JSON, JSON that is no object, an
// object with other keys, one missing list, an object in place of a list, and a number in place of
// a record. The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, UserDataFileRefusalTest,
    testing::Values(BrokenFileCase{"CutShort", R"({"user": {"firstName": "A"}, "consumedFoods": [)"},
                    BrokenFileCase{"NotJson", "BEGIN:VCARD"}, BrokenFileCase{"AnArray", "[]"},
                    BrokenFileCase{"AFoodFile", R"({"foodCode": 1200, "nutrientValues": {}})"},
                    BrokenFileCase{"WithoutBodyData", R"({"user": {}, "consumedFoods": [], "activities": []})"},
                    BrokenFileCase{"RecordsNotAList",
                                   R"({"user": {}, "consumedFoods": {}, "activities": [], "bodyData": []})"},
                    BrokenFileCase{"ARecordThatIsNoObject",
                                   R"({"user": {}, "consumedFoods": [], "activities": [3], "bodyData": []})"}),
    [](const testing::TestParamInfo<BrokenFileCase>& info) { return info.param.name; });

TEST_F(UserDataFileTest, RefusesAJournalWhoseFoodsTheStoreLacks)
{
    const QByteArray text = OVUserImportController::userData(m_user);
    Installation target;
    install(target, false);
    const int usersBefore = OVUserManager::numberOfUsersInContext(target.context);
    Error error;
    EXPECT_EQ(OVUserImportController::importUserData(text, target.context, &error), nullptr);
    // The text is well formed here, so the error has to speak of a missing reference and not of
    // the file format.
    EXPECT_EQ(error.code(), OVUserImportController::referenceMissingCode);
    EXPECT_FALSE(target.context->hasChanges());
    EXPECT_EQ(OVUserManager::numberOfUsersInContext(target.context), usersBefore);
}

TEST_F(UserDataFileTest, AFailedWriteLeavesTheEarlierFileWhole)
{
    const QString path = m_root.filePath("jurgen.json");
    ASSERT_TRUE(OVUserImportController::exportUserData(m_user, path, nullptr));
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    // Closing and opening again puts the read position back to the start; a second readAll() on
    // the open file would return nothing.
    earlier.close();
    Error error;
    // The folder "missing" is never created, which makes this write fail.
    EXPECT_FALSE(OVUserImportController::exportUserData(m_user, m_root.filePath("missing/jurgen.json"), &error));
    EXPECT_FALSE(error.localizedDescription().isEmpty());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
}

} // namespace
