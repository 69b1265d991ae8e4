#pragma once

#include "fooddatabases/OVFoodDatabaseFileImport.h"
#include "platform/foundation/Error.h"
#include "preferences/ui/OVPreferencesModule.h"

#include <QList>
#include <QPointer>
#include <QThread>

#include <functional>

class OVFoodDatabase;
class QPushButton;
class QProgressBar;
class QTableWidget;

namespace store {
class ObjectContext;
}

// The food databases of the store: which of them the search offers, deleting those that are not built in and
// that the journal does not use, and adding a database from a food-database file (".orvelladata"), copied into
// the store on a worker thread.
class OVFoodPreferencesModule : public OVPreferencesModule
{
    Q_OBJECT

public:
    static inline const QString databaseFileType = QStringLiteral("orvelladata");

    struct Application
    {
        std::function<void(QWidget* window)> translateFoodNames;
        std::function<void()> fixFoodCodes;
    };

    OVFoodPreferencesModule(store::ObjectContext* context, Application application);
    ~OVFoodPreferencesModule() override;

    QString title() const override;
    QIcon icon() const override;
    void willBeDisplayed() override;

    const QList<OVFoodDatabase*>& databases() const { return m_databases; }
    OVFoodDatabase* selectedDatabase() const;
    void selectDatabaseAtRow(int row);

    // Asks for a food-database file and imports it.
    void importNewDatabase();
    // Starts the import of the file on a worker thread; importFinished() is emitted once it was handled.
    void importDatabaseFile(const QString& path);
    bool isImporting() const { return m_importThread != nullptr; }
    void deleteFoodDatabase();
    void downloadDatabases();

    QTableWidget* databasesTableView() const { return m_databasesTableView; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* deleteFoodDatabaseButton() const { return m_deleteFoodDatabaseButton; }
    QPushButton* downloadButton() const { return m_downloadButton; }
    QPushButton* translateButton() const { return m_translateButton; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }

signals:
    void importFinished();

protected:
    QWidget* loadView() override;

private:
    void reload();
    void selectionChanged();
    void activeFlagChanged(int row, int column);
    void confirmationEnded(int button);
    void done(OVFoodDatabaseFileImport::Outcome outcome, const Error& error);

    store::ObjectContext* m_context;
    Application m_application;
    QList<OVFoodDatabase*> m_databases;
    QPointer<QThread> m_importThread;

    QTableWidget* m_databasesTableView = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_deleteFoodDatabaseButton = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QPushButton* m_translateButton = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
};
