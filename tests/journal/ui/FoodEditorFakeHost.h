#pragma once

#include "journal/OVFoodEditorHost.h"

#include <QList>
#include <QString>
#include <QWidget>

// The main window as the food editor sees it: a plain window, a food list, the journal's selection and the
// switch between them, all kept in fields a test reads and sets.
class FoodEditorFakeHost : public OVFoodEditorHost
{
public:
    explicit FoodEditorFakeHost(store::ObjectContext* context);

    store::ObjectContext* managedObjectContext() override { return m_context; }
    QWidget* mainWindow() const override { return const_cast<QWidget*>(&m_window); }
    bool isInSearchMode() const override { return m_searchMode; }
    void showFoodsView() override { m_searchMode = true; }
    void hideFoodsView() override { m_searchMode = false; }
    OVFood* selectedFood() const override { return m_selectedFood; }
    void addFoodToTheTopOfTheSearchList(OVFood* food) override;
    void removeFoodFromTheTopOfTheSearchList(OVFood* food) override;
    void selectFoodInSearchList(OVFood* food) override { m_selectedFood = food; }
    void setSearchString(const QString& searchString) override { m_searchString = searchString; }
    void focusSearchField() override { ++m_searchFieldFocusCount; }
    QList<OVConsumedFood*> selectedConsumedFoods() const override { return m_selectedConsumedFoods; }
    void deleteSelectedConsumedFoods() override { ++m_consumedFoodDeletions; }

    store::ObjectContext* m_context;
    QWidget m_window;
    bool m_searchMode = false;
    QList<OVFood*> m_foundFoods;
    OVFood* m_selectedFood = nullptr;
    QList<OVConsumedFood*> m_selectedConsumedFoods;
    QString m_searchString;
    int m_searchFieldFocusCount = 0;
    int m_consumedFoodDeletions = 0;
};
