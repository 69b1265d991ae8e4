#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace store {
class ObjectContext;
}

// A page of the preferences window. Its view is made on first display and kept; the window owns it from then on.
class OVPreferencesModule : public QObject
{
    Q_OBJECT

public:
    ~OVPreferencesModule() override;

    // The label of the module's toolbar item, also the window's title while the module is shown.
    virtual QString title() const = 0;
    virtual QIcon icon() const = 0;

    // The module's root view, made on the first call.
    QWidget* preferencesView();
    bool hasView() const { return m_view != nullptr; }

    // Every time the module is about to be shown, after its view exists.
    virtual void willBeDisplayed() {}
    // The window is about to close: the module commits what is pending. Answers whether it may close.
    virtual bool preferencesWindowShouldClose() { return true; }

protected:
    // Builds the view; called once.
    virtual QWidget* loadView() = 0;
    // Runs `reload` after Undo, Redo and merged changes of the context, so that the view shows what the store holds.
    void reloadOnStoreChanges(store::ObjectContext* context, const std::function<void()>& reload);

private:
    QPointer<QWidget> m_view;
};
