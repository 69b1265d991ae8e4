#pragma once

#include "model/OVStoreStack.h"

#include <QObject>

#include <memory>

class QAction;
class QMainWindow;

namespace store {
class ObjectContext;
class StoreCoordinator;
class UndoManager;
} // namespace store

// The application delegate and the controller of the main window; owner of the store stack.
class OVAppController : public QObject
{
    Q_OBJECT

public:
    explicit OVAppController(OVStoreStack::Configuration storeConfiguration, QObject* parent = nullptr);
    ~OVAppController() override;

    QString applicationSupportFolder() const;
    QString previousInstallationDataFilePath() const;
    bool previousInstallationFound() const;
    store::ObjectModel& managedObjectModel();
    store::StoreCoordinator& persistentStoreCoordinator();
    store::ObjectContext* managedObjectContext();
    void saveAction();
    // Undo and Redo of the main window act on the store's records.
    store::UndoManager* windowWillReturnUndoManager();

    QMainWindow* mainWindow() const { return m_mainWindow.get(); }

    void applicationDidFinishLaunching();

private:
    void setUpMainWindow();
    void updateUndoActions();

    OVStoreStack m_storeStack;
    std::unique_ptr<QMainWindow> m_mainWindow;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
};
