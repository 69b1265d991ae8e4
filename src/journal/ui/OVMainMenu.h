#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class WindowUndo;

namespace store {
class UndoManager;
}

// The main window's menu bar: File (Save, Print, Quit), Edit (Undo and Redo), View (the date, the inspector and
// the weight sheet) and Help (the help links). Undo and Redo
// act on the focused text field while it has typing to take back, otherwise on the store's records, wherever the
// focus is.
class OVMainMenu : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> save;
        std::function<void()> print;
        std::function<void()> quit;
        std::function<store::UndoManager*()> undoManager;
    };

    // The View menu's actions: stepping the selected date by the mode's unit, today, the inspector panel and the
    // weight sheet.
    struct ViewActions
    {
        std::function<void()> selectPreviousDay;
        std::function<void()> selectNextDay;
        std::function<void()> selectToday;
        std::function<void()> toggleInspector;
        std::function<void()> showWeightSheet;
    };

    OVMainMenu(QMainWindow& window, Actions actions);

    // Puts the View menu before the Help menu.
    QMenu* addViewMenu(QMainWindow& window, const ViewActions& actions);

    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    // The menu bar's entry of the Help menu.
    QAction* helpMenuAction() const { return m_helpMenuAction; }
    // Other parts of the window add their file actions here, before Quit.
    QMenu* fileMenu() const { return m_fileMenu; }
    QAction* quitAction() const { return m_quitAction; }
    // Other parts of the window add their editing actions here; the menu tells them when it opens.
    QMenu* editMenu() const { return m_editMenu; }
    // "Preferences…" (Ctrl+,) at the end of the Edit menu, where desktop applications keep it.
    QAction* addPreferencesItem(const std::function<void()>& showPreferences);

private:
    void addFileMenu(QMainWindow& window);
    void addPrintAction(QMenu* fileMenu);
    void addEditMenu(QMainWindow& window);
    void addHelpMenu(QMainWindow& window);
    // Enter Weight… opens the weight sheet on the selected day.
    static void addWeightSheetAction(QMenu* viewMenu, const std::function<void()>& showWeightSheet);
    void showUndoState();
    void enableUndoKeys();

    Actions m_actions;
    WindowUndo* m_undo = nullptr; // owned by the window
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_helpMenuAction = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_quitAction = nullptr;
};
