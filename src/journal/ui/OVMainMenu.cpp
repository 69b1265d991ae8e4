#include "journal/ui/OVMainMenu.h"

#include "journal/OVHelpLinks.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/UndoManager.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

QAction* addAction(QMenu* menu, const char* titleKey, const std::function<void()>& action)
{
    QAction* added = menu->addAction(localized(titleKey));
    QObject::connect(added, &QAction::triggered, menu, action);
    return added;
}

} // namespace

OVMainMenu::OVMainMenu(QMainWindow& window, Actions actions)
    : QObject(&window)
    , m_actions(std::move(actions))
{
    addFileMenu(window);
    addEditMenu(window);
    addHelpMenu(window);
}

void OVMainMenu::addFileMenu(QMainWindow& window)
{
    QMenu* fileMenu = window.menuBar()->addMenu(localized("File"));
    addAction(fileMenu, "Save", m_actions.save)->setShortcut(QKeySequence::Save);
    QAction* quitAction = addAction(fileMenu, "Quit Orvella", m_actions.quit);
    quitAction->setShortcut(QKeySequence::Quit);
    quitAction->setMenuRole(QAction::QuitRole);
}

void OVMainMenu::addEditMenu(QMainWindow& window)
{
    QMenu* editMenu = window.menuBar()->addMenu(localized("Edit"));
    m_undoAction = addAction(editMenu, "Undo", [this] { m_actions.undoManager()->undo(); });
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = addAction(editMenu, "Redo", [this] { m_actions.undoManager()->redo(); });
    m_redoAction->setShortcut(QKeySequence::Redo);
    connect(editMenu, &QMenu::aboutToShow, this, &OVMainMenu::updateUndoActions);
    updateUndoActions();
}

void OVMainMenu::addHelpMenu(QMainWindow& window)
{
    QMenu* helpMenu = window.menuBar()->addMenu(localized("Help"));
    addAction(helpMenu, "MainMenu_Help_GoToWebsite", &OVHelpLinks::goToWebsite);
    addAction(helpMenu, "MainMenu_Help_Manual", &OVHelpLinks::goToManualWebsite);
    addAction(helpMenu, "MainMenu_Help_ProvideFeedback", &OVHelpLinks::provideOrvellaFeedback);
    addAction(helpMenu, "MainMenu_Help_ContactSupport", &OVHelpLinks::contactSupport);
    helpMenu->addSeparator();
    addAction(helpMenu, "MainMenu_Help_GoToMobiqoWebsite", &OVHelpLinks::goToMobiqoWebsite);
    addAction(helpMenu, "MainMenu_Help_MobiqoManual", &OVHelpLinks::goToMobiqoManualDownload);
}

void OVMainMenu::updateUndoActions()
{
    store::UndoManager* undoManager = m_actions.undoManager();
    m_undoAction->setEnabled(undoManager->canUndo());
    m_redoAction->setEnabled(undoManager->canRedo());
}
