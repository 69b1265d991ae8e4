#pragma once

#include "journal/ui/OVAppController.h"
#include "support/InMemoryCredentialStore.h"
#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

namespace store {
class ObjectContext;
}

// The application on a store in a temporary folder, with the user defaults in a file of that folder, a scripted
// presenter, passwords in memory, and the small US food files of the fixtures for a store without foods.
class AppFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the controller on the folder and runs the launch. A language sheet the launch opens is answered with
    // its first language (English) unless told otherwise, as a user does before anything else.
    OVAppController& launch(const QString& foodDatabaseFolder = sampleFoodDatabaseFolder());
    OVAppController& launchLeavingTheLanguageSheetOpen(const QString& foodDatabaseFolder = sampleFoodDatabaseFolder());
    // Presses OK on the open language sheet and waits until the translation has ended.
    void answerLanguageSheet();
    // Quits through the menu's routine (which saves) and destroys the controller, as when the application ends.
    void quit();
    // Destroys the controller without quitting.
    void end();
    // Fills the store before the first launch: `fill` works on a context of the store file, which is then saved.
    void prepareStore(const std::function<void(store::ObjectContext*)>& fill);
    // Every later save of the store fails: the database refuses changes to users and settings.
    void refuseSaves();
    void allowSaves();

    static QString sampleFoodDatabaseFolder();
    QString defaultsFile() const;
    QString applicationSupportFolder() const;
    // The rows of a table in the store file, as saved.
    int savedRowCount(const QString& table) const;
    int countInContext(const QString& entityName);

    QTemporaryDir m_root;
    ScriptedPresenter m_presenter;
    // The administrator password of the users module, never the system's keyring.
    InMemoryCredentialStore m_credentials;
    CredentialStore* m_previousCredentials = nullptr;
    std::unique_ptr<PresenterScope> m_presenterScope;
    std::unique_ptr<OVAppController> m_controller;
};

// Catches the addresses the application opens in the browser or the mail program while it exists.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    explicit UrlRecorder(const QStringList& schemes);
    ~UrlRecorder() override;

    const QList<QUrl>& opened() const { return m_opened; }

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
    QList<QUrl> m_opened;
};
