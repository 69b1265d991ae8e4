/*
 * Checks how food and portion names are rewritten from the text files of a language folder. There
 * are two routes: the localizer rewrites the stored names on a worker thread and its save is then
 * merged into the main context, while the manager translates single foods directly in that
 * context. The tests look at names through objects of the main context, so they also prove that
 * the merge took place. The last test feeds the exporter's files back into the localizer.
 */
#include "ImportStoreFixture.h"

#include "fooddatabases/FoodDescriptionLocalizationManager.h"
#include "fooddatabases/FoodDescriptionLocalizer.h"
#include "fooddatabases/OVDataExporter.h"
#include "fooddatabases/OVProgressNotifier.h"
#include "model/OVChangesManager.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVFoodPortion.h"
#include "model/OVSettings.h"
#include "platform/foundation/StringTable.h"

#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <memory>

namespace {

// Keeps the status texts in the order they arrive. The list is read after the worker has ended, so
// it needs no lock.
class RecordingNotifier : public OVProgressNotifier
{
public:
    void changeProgressStatus(const QString& text) override { steps.append(text); }
    QStringList steps;
};

class FoodNameTranslationTest : public ImportStoreFixture
{
protected:
    // The base set-up comes first because the inserts need m_context. Two foods share code 100002
    // to make an ambiguous code. The save puts everything into the store, where the worker can
    // reach it through the coordinator.
    void SetUp() override
    {
        ImportStoreFixture::SetUp();
        insertDatabase(0);
        m_us = insertDatabase(1);
        m_apple = insertFood(100001, "Apple, raw", {{10, "cup"}});
        m_pear = insertFood(100002, "Pear", {{10, "cup"}});
        m_pearTwin = insertFood(100002, "Pear", {});
        m_milk = insertFood(100003, "Milk", {{11, "slice"}});
        save();
    }

    store::ManagedObject* insertDatabase(qint64 identifier)
    {
        store::ManagedObject* database = m_context->insertObject(OVFoodDatabase::entityName);
        database->setValue("identifier", identifier);
        return database;
    }

    // Each portion gets a description record of its own, so apple and pear hold two separate "cup"
    // records under code 10 and both must be rewritten. Nothing is saved here.
    OVFood* insertFood(qint64 code, const QString& name, const QList<QPair<qint64, QString>>& portions)
    {
        auto* food = static_cast<OVFood*>(m_context->insertObject(OVFood::entityName));
        food->setValue("foodCode", code);
        food->setObject("foodDatabase", m_us);
        food->setMainDescription(name);
        for (const auto& [portionCode, text] : portions) {
            store::ManagedObject* description = m_context->insertObject("FoodPortionDescription");
            description->setValue("portionCode", portionCode);
            description->setValue("foodPortionDescription", text);
            store::ManagedObject* portion = m_context->insertObject(OVFoodPortion::entityName);
            portion->setObject("foodPortionDescription", description);
            portion->setObject("food", food);
        }
        return food;
    }

    void save()
    {
        Error error;
        ASSERT_TRUE(m_context->save(&error)) << error.description().toStdString();
    }

    // The rewrite on a worker thread of its own, while this (main) thread runs its event loop for the
    // hand-overs; then the merge on the main thread.
    FoodDescriptionLocalizer::Result translateOnWorker(FoodDescriptionLocalizer& localizer, const QString& language)
    {
        FoodDescriptionLocalizer::Result result;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { result = localizer.localizeFoodNames(language, *m_coordinator); }));
        QEventLoop loop;
        // Connected before the start, so a quick worker can't finish unnoticed. The loop belongs
        // to the main thread, so quit arrives there as a queued event.
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        // The finished signal comes shortly before the thread has really ended, and a QThread must
        // not be destroyed while it still runs.
        worker->wait();
        // Brings the worker's save into the main context, whose already loaded foods would
        // otherwise go on showing the old names.
        FoodDescriptionLocalizer::contextDidSave(result.notification, m_context.get());
        return result;
    }

    QString language(qint64 identifier)
    {
        const OVSettings* row = OVSettings::rowForKey(
            QStringLiteral("OVAdditionalFoodDBLanguageSettingKey%1").arg(identifier), m_context.get());
        return row ? row->stringValue("stringValue") : QStringLiteral("<none>");
    }

    // Needs a food with at least one portion; m_pearTwin has none, and first() on an empty list is
    // not allowed.
    static QString firstPortionName(const OVFood* food)
    {
        return food->orderedFoodPortions().first()->portionDescription();
    }

    QString folder() const { return fixture("foodnames"); }

    store::ManagedObject* m_us = nullptr;
    OVFood* m_apple = nullptr;
    OVFood* m_pear = nullptr;
    OVFood* m_pearTwin = nullptr;
    OVFood* m_milk = nullptr;
    ScriptedPresenter m_presenter;
    // Declared after m_presenter so that it is built after it and destroyed before it.
    PresenterScope m_presenterScope{m_presenter};
};

TEST_F(FoodNameTranslationTest, TheWorkersRewriteReachesTheMainContextAndTheChangeLog)
{
    OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_context.get());
    save();
    OVChangesManager changes(m_context.get(), m_folder.path());
    // The manager is a local object, so the previous one is put back at the end. The checks in
    // between are EXPECTs, which don't leave the test, so that line is reached even when one
    // fails.
    OVChangesManager* previous = OVChangesManager::install(&changes);
    RecordingNotifier notifier;
    FoodDescriptionLocalizer localizer(folder());
    localizer.setProgressNotifier(&notifier);

    const FoodDescriptionLocalizer::Result result = translateOnWorker(localizer, "German");

    EXPECT_TRUE(result.saved);
    EXPECT_EQ(m_apple->mainDescription(), "Apfel, roh");
    EXPECT_EQ(m_pear->mainDescription(), "Pear") << "a code of two foods renames neither";
    EXPECT_EQ(m_milk->mainDescription(), "Milk") << "a line with nothing after ## changes nothing";
    EXPECT_EQ(firstPortionName(m_apple), "Tasse");
    EXPECT_EQ(firstPortionName(m_pear), "Tasse");
    EXPECT_EQ(firstPortionName(m_milk), "slice") << "a line of three parts changes nothing";
    EXPECT_EQ(language(1), "German");
    EXPECT_EQ(language(0), "<none>");
    EXPECT_EQ(notifier.steps, QStringList({StringTable::localizedString("UpdatingFoodNames"),
                                           StringTable::localizedString("UpdatingPortionNames")}));
    QStringList logged;
    // Each change becomes type/entity type/id, with -1 for a missing entity type. The renamed
    // apple gives "1/8/100001"; milk keeps its name, so "1/8/100003" must be absent.
    for (const auto& change : changes.changes())
        logged.append(QStringLiteral("%1/%2/%3")
                          .arg(change->type())
                          .arg(change->entityType().value_or(-1))
                          .arg(change->entityId()));
    EXPECT_TRUE(logged.contains("1/8/100001")) << logged.join(", ").toStdString();
    EXPECT_FALSE(logged.contains("1/8/100003")) << logged.join(", ").toStdString();
    OVChangesManager::install(previous);
}

TEST_F(FoodNameTranslationTest, EnglishAtFirstLaunchOnlyRecordsTheLanguageAndFromThePreferencesRewritesTheNames)
{
    FoodDescriptionLocalizer toGerman(folder());
    // Starting from German names tells the two English runs apart: with the skip the language row
    // turns English while the apple stays "Apfel, roh", and without it the name returns to "Apple,
    // raw".
    translateOnWorker(toGerman, "German");
    ASSERT_EQ(m_apple->mainDescription(), "Apfel, roh");

    FoodDescriptionLocalizer firstLaunch(folder());
    firstLaunch.setSkipEnglish(true);
    translateOnWorker(firstLaunch, "English");
    EXPECT_EQ(language(1), "English");
    EXPECT_EQ(m_apple->mainDescription(), "Apfel, roh");

    FoodDescriptionLocalizer fromPreferences(folder());
    translateOnWorker(fromPreferences, "English");
    EXPECT_EQ(m_apple->mainDescription(), "Apple, raw");
    EXPECT_EQ(firstPortionName(m_apple), "cup");
}

TEST_F(FoodNameTranslationTest, MissingFilesChangeNoNameButTheLanguageIsRecorded)
{
    FoodDescriptionLocalizer localizer(folder());
    const auto result = translateOnWorker(localizer, "Klingon");
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(language(1), "Klingon");
    EXPECT_EQ(m_apple->mainDescription(), "Apple, raw");
}

TEST_F(FoodNameTranslationTest, TheLanguageListHasOneEntryPerLine)
{
    EXPECT_EQ(FoodDescriptionLocalizer(folder()).getAvailableFoodLocalizations(), QStringList({"English", "German"}));
}

TEST_F(FoodNameTranslationTest, ArrivingFoodsTakeTheNameOfTheirExactCode)
{
    OVSettings::putString("OVAdditionalFoodDBLanguageSettingKey1", "German", m_context.get());
    // The two codes differ by one in the last of eight digits, so a lookup that shortened the code
    // would give the neighbour the German name as well.
    OVFood* eightDigits = insertFood(12345678, "Eight digits", {{10, "cup"}});
    OVFood* neighbour = insertFood(12345677, "Neighbour", {});
    FoodDescriptionLocalizationManager manager(m_context.get(), folder());

    manager.translateFood(eightDigits);
    manager.translateFood(neighbour);
    EXPECT_EQ(eightDigits->mainDescription(), "Achtstellig");
    EXPECT_EQ(firstPortionName(eightDigits), "Tasse");
    EXPECT_EQ(neighbour->mainDescription(), "Neighbour");
}

TEST_F(FoodNameTranslationTest, WithoutTheUsDatabaseNothingIsTranslatedOnArrival)
{
    OVSettings::putString("OVAdditionalFoodDBLanguageSettingKey1", "German", m_context.get());
    // The German language row for database 1 stays and the folder has a German name for 100001, so
    // the absence of the database alone must hold the translation back.
    m_context->deleteObject(m_us);
    FoodDescriptionLocalizationManager manager(m_context.get(), folder());
    OVFood* arriving = insertFood(100001, "Apple, raw", {});
    manager.translateFood(arriving);
    EXPECT_EQ(arriving->mainDescription(), "Apple, raw");
}

// The exported English files are what the translation reads back: a German store turns English again.
TEST_F(FoodNameTranslationTest, TheExportedFilesTranslateAStoreBack)
{
    QTemporaryDir exported;
    ASSERT_TRUE(QDir(exported.path()).mkpath("English"));
    // The exporter gets the English subfolder itself, while the localizer further down gets its
    // parent and the language name.
    OVDataExporter exporter(m_context.get(), exported.path() + "/English");
    ASSERT_TRUE(exporter.exportFoodNames());
    ASSERT_TRUE(exporter.exportFoodPortionNames());
    QFile names(exported.path() + "/English/FoodNames.txt");
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    // One line per food, so both foods under 100002 appear. The export has to run before the
    // German rewrite, while the names are still English.
    EXPECT_EQ(names.readAll(), "100001##Apple, raw\n100002##Pear\n100002##Pear\n100003##Milk\n");

    FoodDescriptionLocalizer toGerman(folder());
    translateOnWorker(toGerman, "German");
    ASSERT_EQ(m_apple->mainDescription(), "Apfel, roh");
    FoodDescriptionLocalizer back(exported.path());
    translateOnWorker(back, "English");
    EXPECT_EQ(m_apple->mainDescription(), "Apple, raw");
    EXPECT_EQ(firstPortionName(m_apple), "cup");
}

} // namespace
