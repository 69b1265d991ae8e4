#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMainWindow;

namespace store {
class UndoManager;
}

// The main window's menu bar: File (Save, Quit), Edit (Undo and Redo of the store's records) and Help (the help
// links).
class OVMainMenu : public QObject
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> save;
        std::function<void()> quit;
        std::function<store::UndoManager*()> undoManager;
    };

    OVMainMenu(QMainWindow& window, Actions actions);

    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }

private:
    void addFileMenu(QMainWindow& window);
    void addEditMenu(QMainWindow& window);
    void addHelpMenu(QMainWindow& window);
    void updateUndoActions();

    Actions m_actions;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
};
