/*
 * Checks the repairs made to the store at launch: food codes looked up by name in text files,
 * portion codes renumbered, codes of own foods made distinct and databases activated. Each test
 * inserts foods into the fixture's context, runs one repair and reads the result from the same
 * objects. Several tests then undo part of the result and run the repair again, to show whether a
 * guard stops the second run.
 */
#include "ImportStoreFixture.h"

#include "fooddatabases/OVLaunchRepairs.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVSettings.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>

namespace {

class LaunchRepairsTest : public ImportStoreFixture
{
protected:
    void SetUp() override
    {
        ImportStoreFixture::SetUp();
        ASSERT_TRUE(m_repairFiles.isValid());
        // The defaults go into the test's own temporary folder, so one test can't see what another
        // has set.
        UserDefaults::setStandardUserDefaultsFile(m_folder.filePath("defaults.conf"));
    }

    // Every call makes a new object, so a guard that holds between two calls has to live in the
    // store or the defaults, not in the object.
    OVLaunchRepairs repairs() { return OVLaunchRepairs(m_context.get(), m_repairFiles.path()); }

    // Finds or inserts, so foods given the same identifier share one database record.
    store::ManagedObject* database(qint64 identifier)
    {
        store::ManagedObject* found = OVFoodDatabase::findFoodDatabaseWithId(identifier, m_context.get());
        if (found)
            return found;
        store::ManagedObject* inserted = m_context->insertObject(OVFoodDatabase::entityName);
        inserted->setValue("identifier", identifier);
        return inserted;
    }

    // A food with one portion per code, named "<code>", in that order.
    OVFood* insertFood(qint64 code, const QString& name, qint64 databaseIdentifier, const QList<qint64>& portionCodes,
                       const QStringList& portionNames = {})
    {
        auto* food = static_cast<OVFood*>(m_context->insertObject(OVFood::entityName));
        food->setValue("foodCode", code);
        food->setObject("foodDatabase", database(databaseIdentifier));
        store::ManagedObject* description = m_context->insertObject("MainFoodDescription");
        description->setValue("mainFoodDescription", name);
        description->setObject("food", food);
        for (qsizetype index = 0; index < portionCodes.size(); ++index) {
            store::ManagedObject* portionName = m_context->insertObject("FoodPortionDescription");
            // The names may be fewer than the codes: portions beyond the end of the list fall back
            // to their code as name.
            portionName->setValue("foodPortionDescription", index < portionNames.size()
                                                                ? portionNames[index]
                                                                : QString::number(portionCodes[index]));
            portionName->setValue("portionCode", portionCodes[index]);
            store::ManagedObject* portion = m_context->insertObject(OVFoodPortion::entityName);
            // Sequence numbers start at 1 and follow the list, which lets a test tell portions
            // with equal codes apart by position.
            portion->setValue("sequenceNumber", index + 1);
            portion->setValue("portionWeight", 1.0);
            portion->setObject("foodPortionDescription", portionName);
            portion->setObject("food", food);
        }
        return food;
    }

    void writeRepairFile(const QString& name, const QByteArray& content)
    {
        // The file is closed, and so flushed, when it goes out of scope; a repair started after
        // this call reads the whole content.
        QFile file(QDir(m_repairFiles.path()).filePath(name + ".txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QList<qint64> portionCodes(const OVFood* food)
    {
        QList<qint64> codes;
        for (const OVFoodPortion* portion : food->orderedFoodPortions())
            codes.append(portion->portionCode());
        return codes;
    }

    qint64 setting(const QString& key)
    {
        const OVSettings* row = OVSettings::rowForKey(key, m_context.get());
        // A missing row gives -1, which differs from a guard stored as 0 or 1.
        return row ? row->intValue("intValue") : -1;
    }

    QTemporaryDir m_repairFiles;
};

TEST_F(LaunchRepairsTest, FoodCodesComeFromTheRepairFileOfTheNamesLanguage)
{
    writeRepairFile("swiss_DE", "300001:Käse\n300009:Brot\n");
    // The French name contains a colon itself, so only the first colon of a line may end the code.
    // "Brot" is in both Swiss files, and the test expects the code from this one, 300010 and not
    // 300009.
    writeRepairFile("swiss_FR", "300002:Fromage: doux\n300010:Brot\n");
    writeRepairFile("can_EN", "400001:Maple syrup\n");
    OVFood* german = insertFood(3001, "Käse", 3, {1});
    OVFood* french = insertFood(3002, "Fromage: doux", 3, {1});
    OVFood* later = insertFood(3003, "Brot", 3, {1});
    OVFood* unknown = insertFood(3004, "Unbekannt", 3, {1});
    OVFood* canadian = insertFood(4001, "Maple syrup", 4, {1});
    // Same name as the first Swiss food but in database 1, so its code has to stay.
    OVFood* american = insertFood(100001, "Käse", 1, {1});

    repairs().fixFoodCodes(false);

    EXPECT_EQ(german->foodCode(), 300001);
    EXPECT_EQ(french->foodCode(), 300002);
    EXPECT_EQ(later->foodCode(), 300010);
    EXPECT_EQ(unknown->foodCode(), 3004);
    EXPECT_EQ(canadian->foodCode(), 400001);
    EXPECT_EQ(american->foodCode(), 100001);
    EXPECT_EQ(setting("FoodCodesMixupFixed"), 1);

    // With the old code put back, a run with false is stopped by the guard and one with true
    // repairs the food again.
    german->setFoodCode(3001);
    repairs().fixFoodCodes(false);
    EXPECT_EQ(german->foodCode(), 3001);
    repairs().fixFoodCodes(true);
    EXPECT_EQ(german->foodCode(), 300001);
}

// Missing files are no error, and the guard is set all the same, so a later run with false would
// not look for them again.
TEST_F(LaunchRepairsTest, WithoutRepairFilesTheCodesStayAndTheGuardIsSet)
{
    OVFood* swiss = insertFood(3001, "Käse", 3, {1});
    repairs().fixFoodCodes(false);
    EXPECT_EQ(swiss->foodCode(), 3001);
    EXPECT_EQ(setting("FoodCodesMixupFixed"), 1);
}

TEST_F(LaunchRepairsTest, UnitPortionsOfAnEarlierGermanDatabankAreNumberedInPortionOrder)
{
    insertFood(100001, "Apfel", 5, {7}, {"1-Gramm Portion"});
    OVFood* food = insertFood(100002, "Brot", 5, {1, 9, 1, 1, 1, 1});
    OVFood* single = insertFood(100003, "Milch", 5, {1, 2});

    repairs().runPortionsFix();

    // The first four portions of code 1 are numbered 1, 2, 3, 4 and the fifth keeps 1; the 9
    // between them is neither changed nor counted.
    EXPECT_EQ(portionCodes(food), QList<qint64>({1, 9, 2, 3, 4, 1}));
    EXPECT_EQ(food->orderedFoodPortions()[2]->portionDescription(),
              StringTable::localizedString("1 milli litre portion"));
    EXPECT_EQ(portionCodes(single), QList<qint64>({1, 2}));
    EXPECT_EQ(setting("PortionCodesFixed"), 1);

    // The guard is set by now, so the 1 put back here stays.
    food->orderedFoodPortions()[2]->setPortionCode(1);
    repairs().runPortionsFix();
    EXPECT_EQ(portionCodes(food), QList<qint64>({1, 9, 1, 3, 4, 1}));
}

// Without the "1-Gramm Portion" of the test above, the name decides: "ml" goes from 1 to 2, while
// "cup" keeps its repeated 1.
TEST_F(LaunchRepairsTest, OtherwiseAMillilitrePortionOfCodeOneGetsCodeTwo)
{
    OVFood* food = insertFood(100002, "Milk", 1, {1, 1, 1}, {"g", "ml", "cup"});
    repairs().runPortionsFix();
    EXPECT_EQ(portionCodes(food), QList<qint64>({1, 2, 1}));
}

TEST_F(LaunchRepairsTest, OwnFoodsSharingCodeOneAreNumberedAtEveryLaunch)
{
    OVFood* first = insertFood(1, "Soup", 0, {1});
    OVFood* second = insertFood(1, "Stew", 0, {1});
    OVFood* third = insertFood(1, "Salad", 0, {1});
    // This repair has no guard: the second run below still renumbers the food added after the
    // first.
    repairs().runCustomFoodsCodeFix();
    EXPECT_EQ(QList<qint64>({first->foodCode(), second->foodCode(), third->foodCode()}), QList<qint64>({1, 2, 3}));

    // Code 2 is taken now: the next food sharing code 1 takes the next free code instead of a second 2.
    OVFood* fourth = insertFood(1, "Cake", 0, {1});
    repairs().runCustomFoodsCodeFix();
    EXPECT_EQ(first->foodCode(), 1);
    EXPECT_EQ(fourth->foodCode(), 4);
}

TEST_F(LaunchRepairsTest, RepeatedPortionCodesOfOwnFoodsGetNewCodesOnce)
{
    OVFood* own = insertFood(5, "Soup", 0, {5, 5, 5});
    // These portions belong to another database and supply the highest code in the store, 40. The
    // new codes must lie above it, not just above the food's own 5.
    insertFood(100001, "Bread", 1, {40, 40});
    repairs().runCustomPortionCodesFix();

    const QList<qint64> codes = portionCodes(own);
    EXPECT_EQ(codes[0], 5);
    EXPECT_GT(codes[1], 40);
    EXPECT_GT(codes[2], 40);
    EXPECT_NE(codes[1], codes[2]);
    EXPECT_EQ(setting("CustomPortionCodesFixed"), 1);

    // A repeated code made after the repair stays, because the guard allows one run.
    own->orderedFoodPortions()[1]->setPortionCode(5);
    repairs().runCustomPortionCodesFix();
    EXPECT_EQ(portionCodes(own)[1], 5);
}

TEST_F(LaunchRepairsTest, FoodDatabasesAreActivatedOncePerInstallation)
{
    auto* swiss = static_cast<OVFoodDatabase*>(database(3));
    repairs().setupFoodDatabases();
    EXPECT_TRUE(swiss->active());
    // Switched off between the runs, as a user might do; a second activation would undo that
    // choice.
    swiss->setActive(false);
    repairs().setupFoodDatabases();
    EXPECT_FALSE(swiss->active());
}

} // namespace
