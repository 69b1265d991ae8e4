#pragma once

#include "FoodEditorFakeHost.h"
#include "JournalFixture.h"
#include "journal/ui/OVFoodController.h"
#include "support/PresenterScope.h"
#include "support/ScriptedPresenter.h"

#include <QStringList>

#include <memory>

class OVFoodDatabase;

// The journal's store with the custom food database, a fake main window, a scripted presenter and the food
// controller on them.
class FoodEditorFixture : public JournalFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A food of a food database: a code above 100000.
    OVFood* makeDatabaseFood(const QString& name, float energy, const QList<Portion>& portions);
    // Shows the food list with the food selected in it.
    void selectInFoodList(OVFood* food);
    // Each portion of the food in order as "name weight #sequenceNumber".
    static QStringList portionRows(const OVFood* food);
    // The change log's lines after a change that a test logs first, so that a log brought back is told apart
    // from an empty one.
    void logEarlierChange();

    OVFoodDatabase* m_customFoods = nullptr;
    ScriptedPresenter m_presenter;
    std::unique_ptr<PresenterScope> m_presenterScope;
    std::unique_ptr<FoodEditorFakeHost> m_host;
    std::unique_ptr<OVFoodController> m_controller;

private:
    qint64 m_nextDatabaseFoodCode = 100001;
};
