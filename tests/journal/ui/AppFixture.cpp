/*
 * Runs the real application controller in a temporary folder and puts the process-wide settings it
 * needs in place around each test. SetUp() installs defaults, presenter and credentials; a test
 * may then fill the store, launch, quit and launch again on the same folder. Other helpers open
 * the store file through their own SQLite connection, to make saves fail or to count what was
 * written.
 */
#include "AppFixture.h"

#include "journal/ui/OVFoodLocalizationController.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "support/TestData.h"

#include <SQLiteCpp/Database.h>

#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>

void AppFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    UserDefaults::setStandardUserDefaultsFile(defaultsFile());
    m_presenterScope = std::make_unique<PresenterScope>(m_presenter);
    // The previous store is kept so that TearDown() can put it back for later tests.
    m_previousCredentials = CredentialStore::install(&m_credentials);
}

void AppFixture::TearDown()
{
    // The controller goes first, while the presenter and the credentials it may use are still
    // installed.
    end();
    CredentialStore::install(m_previousCredentials);
    m_presenterScope.reset();
}

OVAppController& AppFixture::launch(const QString& foodDatabaseFolder)
{
    launchLeavingTheLanguageSheetOpen(foodDatabaseFolder);
    if (m_controller->foodTranslationPanelShown())
        answerLanguageSheet();
    return *m_controller;
}

OVAppController& AppFixture::launchLeavingTheLanguageSheetOpen(const QString& foodDatabaseFolder)
{
    // The new controller is built before the assignment destroys an old one, so call quit() or
    // end() before launching a second time.
    m_controller = std::make_unique<OVAppController>(
        OVAppController::Configuration{.store = {.applicationSupportRoot = m_root.path()},
                                       .foodDatabaseFolder = foodDatabaseFolder,
                                       .translationFolder = TestData::path("fooddatabases/foodnames")});
    m_controller->applicationDidFinishLaunching();
    return *m_controller;
}

void AppFixture::answerLanguageSheet()
{
    OVFoodLocalizationController* sheet = m_controller->foodLocalizationController();
    // Listening starts before the click, as the translation may end within it. wait() notices only
    // signals still to come, hence the count is checked first; otherwise it waits up to 20
    // seconds.
    QSignalSpy finished(sheet, &OVFoodLocalizationController::translationFinished);
    sheet->okButton()->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
}

void AppFixture::quit()
{
    m_controller->terminate();
    end();
}

void AppFixture::end()
{
    m_controller.reset();
}

void AppFixture::prepareStore(const std::function<void(store::ObjectContext*)>& fill)
{
    OVStoreStack stack({.applicationSupportRoot = m_root.path()});
    OVStoreStack::setShared(&stack);
    fill(stack.managedObjectContext());
    Error error;
    const bool saved = stack.managedObjectContext()->save(&error);
    // Withdrawn before the assertion, which leaves the function on failure: the stack is a local
    // object and must not stay shared after it.
    OVStoreStack::setShared(nullptr);
    ASSERT_TRUE(saved) << error.description().toStdString();
}

void AppFixture::refuseSaves()
{
    SQLite::Database database(QDir(applicationSupportFolder()).filePath("Orvella.orvelladata").toStdString(),
                              SQLite::OPEN_READWRITE);
    // Triggers are stored in the database file, so they outlast this connection and also stop the
    // application's own writes.
    database.exec("CREATE TRIGGER refuseUsers BEFORE UPDATE ON User BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    database.exec(
        "CREATE TRIGGER refuseSettings BEFORE INSERT ON Settings BEGIN SELECT RAISE(ABORT, 'disk full'); END");
}

void AppFixture::allowSaves()
{
    SQLite::Database database(QDir(applicationSupportFolder()).filePath("Orvella.orvelladata").toStdString(),
                              SQLite::OPEN_READWRITE);
    // Needs an earlier refuseSaves(): dropping a trigger that does not exist is an error in
    // SQLite.
    database.exec("DROP TRIGGER refuseUsers");
    database.exec("DROP TRIGGER refuseSettings");
}

QString AppFixture::sampleFoodDatabaseFolder()
{
    return TestData::path("fooddatabases/us-fndds-sample");
}

QString AppFixture::defaultsFile() const
{
    return m_root.filePath("defaults.conf");
}

QString AppFixture::applicationSupportFolder() const
{
    return m_root.filePath("Orvella 2.0");
}

int AppFixture::savedRowCount(const QString& table) const
{
    SQLite::Database database(QDir(applicationSupportFolder()).filePath("Orvella.orvelladata").toStdString(),
                              SQLite::OPEN_READONLY);
    // The table name is joined into the text because SQL cannot bind it as a parameter. Changes
    // not yet saved are not counted.
    return database.execAndGet(("SELECT count(*) FROM " + table).toStdString()).getInt();
}

int AppFixture::countInContext(const QString& entityName)
{
    // A failed count gives -1, which cannot be mistaken for an empty result.
    return m_controller->managedObjectContext()->count(store::FetchRequest(entityName)).value_or(-1);
}

UrlRecorder::UrlRecorder(const QStringList& schemes)
    : m_schemes(schemes)
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    // Keeps Qt from calling an object that no longer exists.
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlRecorder::open(const QUrl& url)
{
    m_opened.append(url);
}
