/*
 * Builds the window's menus from functions handed in by the caller, so the menu itself knows
 * nothing of saving, printing or the journal. The constructor makes File, Edit and Help;
 * addViewMenu and addPreferencesItem are called afterwards and rely on the pointers kept from that
 * first step. Undo and Redo pass through a WindowUndo, which reaches the store's undo manager by
 * callbacks.
 */
#include "journal/ui/OVMainMenu.h"

#include "journal/OVHelpLinks.h"
#include "platform/store/UndoManager.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/WindowUndo.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* addMenu(QMainWindow& window, const char* titleKey)
{
    return window.menuBar()->addMenu(ControlTitle::localized(QString::fromLatin1(titleKey)));
}

// The connection keeps its own copy of the function and ends with the menu. The function must not
// be empty, since calling an empty one throws.
QAction* addAction(QMenu* menu, const char* titleKey, const char* icon, const std::function<void()>& action)
{
    // Titles such as "Print…" hold an ellipsis, which takes several bytes in UTF-8 and would be
    // garbled if read as Latin-1.
    QAction* added =
        menu->addAction(Icons::named(QString::fromLatin1(icon)), ControlTitle::localized(QString::fromUtf8(titleKey)));
    QObject::connect(added, &QAction::triggered, menu, action);
    return added;
}

// The platform's keys for the command, and those a Linux user expects beside them.
QList<QKeySequence> keysFor(QKeySequence::StandardKey command, const QList<QKeySequence>& expected)
{
    // The platform's keys come first, so one of them stays the key shown in the menu. If they
    // already include Ctrl+Shift+Z for Redo, only Ctrl+Y is appended.
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    for (const QKeySequence& key : expected) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

} // namespace

OVMainMenu::OVMainMenu(QMainWindow& window, Actions actions)
    : QObject(&window)
    , m_actions(std::move(actions))
{
    // The bar shows the menus in this order. The functions are read from m_actions, which the
    // initializer list has filled by now.
    addFileMenu(window);
    addEditMenu(window);
    addHelpMenu(window);
}

void OVMainMenu::addFileMenu(QMainWindow& window)
{
    QMenu* fileMenu = addMenu(window, "File");
    m_fileMenu = fileMenu;
    addAction(fileMenu, "Save", "document-save", m_actions.save)->setShortcut(QKeySequence::Save);
    addPrintAction(fileMenu);
    fileMenu->addSeparator();
    QAction* quitAction = addAction(fileMenu, "Quit Orvella", "application-exit", m_actions.quit);
    m_quitAction = quitAction;
    quitAction->setShortcut(QKeySequence::Quit);
    // On macOS Qt moves an item with this role to the application menu.
    quitAction->setMenuRole(QAction::QuitRole);
}

void OVMainMenu::addPrintAction(QMenu* fileMenu)
{
    addAction(fileMenu, "Print…", "document-print", m_actions.print)->setShortcut(QKeySequence::Print);
}

void OVMainMenu::addEditMenu(QMainWindow& window)
{
    // The function is copied, not the manager it returns. Each callback asks for the manager
    // again, so a replaced one is picked up, but the function must never return null.
    const auto undoManager = m_actions.undoManager;
    m_undo = new WindowUndo(window, {.canUndo = [undoManager] { return undoManager()->canUndo(); },
                                     .canRedo = [undoManager] { return undoManager()->canRedo(); },
                                     .undo = [undoManager] { undoManager()->undo(); },
                                     .redo = [undoManager] { undoManager()->redo(); }});
    QMenu* editMenu = addMenu(window, "Edit");
    m_editMenu = editMenu;
    m_undoAction = addAction(editMenu, "Undo", "edit-undo", [this] { m_undo->undo(); });
    m_undoAction->setShortcuts(keysFor(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    m_redoAction = addAction(editMenu, "Redo", "edit-redo", [this] { m_undo->redo(); });
    m_redoAction->setShortcuts(keysFor(
        QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    m_undo->takeKeysOf({m_undoAction, m_redoAction});
    connect(editMenu, &QMenu::aboutToShow, this, &OVMainMenu::showUndoState);
    connect(editMenu, &QMenu::aboutToHide, this, &OVMainMenu::enableUndoKeys);
}

// The item lands after whatever the Edit menu holds at the time of the call, so it has to be
// called once the other parts have added their actions if it is to stay last.
QAction* OVMainMenu::addPreferencesItem(const std::function<void()>& showPreferences)
{
    m_editMenu->addSeparator();
    QAction* preferences = addAction(m_editMenu, "MainMenu_Preferences", "preferences-system", showPreferences);
    preferences->setShortcuts(keysFor(QKeySequence::Preferences, {QKeySequence(Qt::CTRL | Qt::Key_Comma)}));
    preferences->setMenuRole(QAction::PreferencesRole);
    return preferences;
}

void OVMainMenu::addHelpMenu(QMainWindow& window)
{
    QMenu* helpMenu = addMenu(window, "Help");
    // addViewMenu needs this entry as the position to insert before.
    m_helpMenuAction = helpMenu->menuAction();
    addAction(helpMenu, "MainMenu_Help_GoToWebsite", "internet-web-browser", &OVHelpLinks::goToWebsite);
    addAction(helpMenu, "MainMenu_Help_Manual", "help-contents", &OVHelpLinks::goToManualWebsite);
    addAction(helpMenu, "MainMenu_Help_ProvideFeedback", "orvella-feedback", &OVHelpLinks::provideOrvellaFeedback);
    addAction(helpMenu, "MainMenu_Help_ContactSupport", "mail-message-new", &OVHelpLinks::contactSupport);
    helpMenu->addSeparator();
    addAction(helpMenu, "MainMenu_Help_GoToMobiqoWebsite", "internet-web-browser", &OVHelpLinks::goToMobiqoWebsite);
    addAction(helpMenu, "MainMenu_Help_MobiqoManual", "help-contents", &OVHelpLinks::goToMobiqoManualDownload);
}

// The functions are copied into the connections, so the caller's struct may be temporary. Each
// call inserts a further View menu.
QMenu* OVMainMenu::addViewMenu(QMainWindow& window, const ViewActions& actions)
{
    // The menu bar is given as parent because insertMenu does not take ownership of the menu.
    auto* viewMenu = new QMenu(ControlTitle::localized(QStringLiteral("View")), window.menuBar());
    window.menuBar()->insertMenu(m_helpMenuAction, viewMenu);
    addAction(viewMenu, "Previous Day", "go-previous", actions.selectPreviousDay)
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    addAction(viewMenu, "Next Day", "go-next", actions.selectNextDay)
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    addAction(viewMenu, "Today", "go-jump-today", actions.selectToday)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    viewMenu->addSeparator();
    addAction(viewMenu, "Nutrient Inspector", "dialog-information", actions.toggleInspector)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    addWeightSheetAction(viewMenu, actions.showWeightSheet);
    return viewMenu;
}

void OVMainMenu::addWeightSheetAction(QMenu* viewMenu, const std::function<void()>& showWeightSheet)
{
    viewMenu->addSeparator();
    QAction* action = addAction(viewMenu, "Enter Weight…", "orvella-weight", showWeightSheet);
    // The name lets the action be found among the menu's children without a pointer to it.
    action->setObjectName(QStringLiteral("showWeightSheetAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
}

// The open menu shows what there is to undo. The store tells no change of its undo stack, so outside the menu
// both stay enabled and their keys live; with nothing to undo they do nothing.
void OVMainMenu::showUndoState()
{
    m_undoAction->setEnabled(m_undo->canUndo());
    m_redoAction->setEnabled(m_undo->canRedo());
}

// A disabled action ignores its shortcut. If Undo stayed disabled after the menu was opened on an
// empty stack, Ctrl+Z would remain dead for later changes until the menu was opened again.
void OVMainMenu::enableUndoKeys()
{
    m_undoAction->setEnabled(true);
    m_redoAction->setEnabled(true);
}
