/*
 * Ties the store stack to the main window: it forwards store requests to the stack it owns and
 * builds the window whose menus drive saving, quitting, undo and redo. The constructor publishes
 * the stack as the shared one and the destructor withdraws it. The window and the undo and redo
 * actions stay null until applicationDidFinishLaunching has run.
 */
#include "journal/OVAppController.h"

#include "platform/foundation/StringTable.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>

OVAppController::OVAppController(OVStoreStack::Configuration storeConfiguration, QObject* parent)
    : QObject(parent)
    , m_storeStack(std::move(storeConfiguration))
{
    OVStoreStack::setShared(&m_storeStack);
}

OVAppController::~OVAppController()
{
    // Runs before the members are destroyed, so the shared pointer is cleared while the stack
    // still exists.
    OVStoreStack::setShared(nullptr);
}

QString OVAppController::applicationSupportFolder() const
{
    return m_storeStack.applicationSupportFolder();
}

QString OVAppController::previousInstallationDataFilePath() const
{
    return m_storeStack.previousInstallationDataFilePath();
}

bool OVAppController::previousInstallationFound() const
{
    return m_storeStack.previousInstallationFound();
}

store::ObjectModel& OVAppController::managedObjectModel()
{
    return m_storeStack.managedObjectModel();
}

store::StoreCoordinator& OVAppController::persistentStoreCoordinator()
{
    return m_storeStack.persistentStoreCoordinator();
}

store::ObjectContext* OVAppController::managedObjectContext()
{
    return m_storeStack.managedObjectContext();
}

void OVAppController::saveAction()
{
    m_storeStack.saveAction();
}

store::UndoManager* OVAppController::windowWillReturnUndoManager()
{
    return m_storeStack.undoManager();
}

void OVAppController::applicationDidFinishLaunching()
{
    // The result is dropped: the context is requested here, before setUpMainWindow asks the stack
    // for its undo manager.
    managedObjectContext();
    setUpMainWindow();
    m_mainWindow->show();
}

void OVAppController::setUpMainWindow()
{
    // The controller owns the window and, through it, the menus and their actions; m_undoAction
    // and m_redoAction are plain pointers into that tree. As the window is declared after the
    // store stack, it is destroyed before the stack.
    m_mainWindow = std::make_unique<QMainWindow>();
    m_mainWindow->setWindowTitle(QStringLiteral("Orvella"));
    m_mainWindow->resize(1000, 700);

    QMenu* fileMenu = m_mainWindow->menuBar()->addMenu(StringTable::localizedString(QStringLiteral("File")));
    QAction* saveAction = fileMenu->addAction(StringTable::localizedString(QStringLiteral("Save")));
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, &OVAppController::saveAction);
    QAction* quitAction = fileMenu->addAction(StringTable::localizedString(QStringLiteral("Quit Orvella")));
    quitAction->setShortcut(QKeySequence::Quit);
    connect(quitAction, &QAction::triggered, qApp, &QApplication::quit);

    QMenu* editMenu = m_mainWindow->menuBar()->addMenu(StringTable::localizedString(QStringLiteral("Edit")));
    m_undoAction = editMenu->addAction(StringTable::localizedString(QStringLiteral("Undo")));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = editMenu->addAction(StringTable::localizedString(QStringLiteral("Redo")));
    m_redoAction->setShortcut(QKeySequence::Redo);
    // The undo manager is looked up at each trigger instead of being captured, and a null one
    // makes the action do nothing.
    connect(m_undoAction, &QAction::triggered, this, [this] {
        if (store::UndoManager* undoManager = windowWillReturnUndoManager())
            undoManager->undo();
    });
    connect(m_redoAction, &QAction::triggered, this, [this] {
        if (store::UndoManager* undoManager = windowWillReturnUndoManager())
            undoManager->redo();
    });
    connect(editMenu, &QMenu::aboutToShow, this, &OVAppController::updateUndoActions);
    updateUndoActions();
}

// Both actions must exist by now, so setUpMainWindow calls this after creating them. A null undo
// manager disables both.
void OVAppController::updateUndoActions()
{
    store::UndoManager* undoManager = windowWillReturnUndoManager();
    m_undoAction->setEnabled(undoManager && undoManager->canUndo());
    m_redoAction->setEnabled(undoManager && undoManager->canRedo());
}
