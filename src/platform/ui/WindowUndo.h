#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QWidget;

// Undo and Redo of a window, shared between the typing in its text fields and the window's own undo stack: Undo
// takes back the focused text field's typing while it has some, otherwise the stack's newest change; Redo brings
// back what was undone last, in the focused field or in the stack. A text field takes the undo keys for itself,
// also with nothing to undo; this filter hands them to the window's actions instead, which call undo() and redo().
class WindowUndo : public QObject
{
    Q_OBJECT

public:
    // The window's own undo stack.
    struct Stack
    {
        std::function<bool()> canUndo;
        std::function<bool()> canRedo;
        std::function<void()> undo;
        std::function<void()> redo;
    };

    // Lives as long as the window.
    WindowUndo(QWidget& window, Stack stack);

    // The actions whose keys the window's text fields must not take.
    void takeKeysOf(const QList<QAction*>& actions);

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an undo was done on: a text field, or the stack when null.
    using Target = QPointer<QLineEdit>;
    struct NextRedo
    {
        Target target;
        qsizetype kept; // how many of the undone stay undone after this redo
    };

    // The newest undone target that can be redone now; else the focused field's or the stack's own redo (undone
    // before this window kept count, by the field's context menu for example).
    std::optional<NextRedo> nextRedo() const;
    bool canRedo(const Target& target) const;
    static QLineEdit* focusedTextField();

    QWidget& m_window;
    Stack m_stack;
    QList<QAction*> m_actions;
    QList<Target> m_undone; // oldest first
};
