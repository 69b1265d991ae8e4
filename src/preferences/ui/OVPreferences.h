#pragma once

#include "preferences/ui/OVFoodPreferencesModule.h"

#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class OVPreferencesModule;
class OVUserManager;
class QAction;
class QActionGroup;
class QParallelAnimationGroup;
class QToolBar;
class QWidget;

namespace store {
class ObjectContext;
}

// The preferences window: a toolbar with one item per module and, below it, the view of one module at a time.
// Switching modules cross-fades the views while the window takes the new view's size, its top-left corner kept.
// The window is made on first show and only hidden afterwards.
class OVPreferences : public QObject
{
    Q_OBJECT

public:
    struct Environment
    {
        // The application's main context, where the users and their goals are edited.
        store::ObjectContext* context = nullptr;
        OVUserManager* userManager = nullptr;
        // Rebuilds the main window's journal after the preferences changed consumed foods.
        std::function<void()> updateConsumedFoodsFilterPredicate;
        // The food-database module's links to the application: its food-name language sheet, application-modal
        // on the given window, and the food-code repair after an import.
        OVFoodPreferencesModule::Application foodDatabases;
    };

    static constexpr int crossFadeMilliseconds = 250;

    explicit OVPreferences(Environment environment, QObject* parent = nullptr);
    ~OVPreferences() override;

    // Brings the window to the front with the module of the selected toolbar item, the general module at first.
    void showPreferencesPanel();
    void hidePreferencesPanel();
    // Shows the module and selects its toolbar item.
    void selectPreferenceModule(OVPreferencesModule* module);

    // Null until first shown.
    QMainWindow* window() const { return m_window; }
    // Index = the toolbar item's position.
    const std::vector<std::unique_ptr<OVPreferencesModule>>& modules() const { return m_modules; }
    template <class Module> Module* module() const
    {
        for (const auto& module : m_modules) {
            if (auto* found = qobject_cast<Module*>(module.get()))
                return found;
        }
        return nullptr;
    }
    // The module whose view is on top; null before the first display.
    OVPreferencesModule* displayedModule() const;
    QList<QAction*> toolbarItems() const;
    bool isAnimating() const;
    // The window's frame (Qt's geometry, without the window manager's decoration) that shows the view below the
    // toolbar with the top-left corner where it is now.
    QRect frameForView(QWidget* view) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPreferenceModule(std::unique_ptr<OVPreferencesModule> module);
    void loadWindow();
    void displayPrefereceneModule(QAction* item);
    void displayPrefModule(OVPreferencesModule* module);
    void crossFadeView(QWidget* oldView, QWidget* newView);
    void animationDidEnd();
    bool windowShouldClose();
    QList<QWidget*> containerSubviews() const;

    std::vector<std::unique_ptr<OVPreferencesModule>> m_modules;
    QPointer<QMainWindow> m_window;
    QWidget* m_contentView = nullptr;
    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_toolbarItems = nullptr;
    QParallelAnimationGroup* m_viewAnimation = nullptr;
    bool m_shownBefore = false;
};
