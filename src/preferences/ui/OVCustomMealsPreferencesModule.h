#pragma once

#include "journal/OVProgressController.h"
#include "platform/store/ObjectHandle.h"
#include "preferences/ui/OVPreferencesModule.h"

#include <QList>
#include <QString>

#include <functional>

class Error;
class OVMeal;
class OVMealEditSheet;
class QDialog;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTime;

namespace store {
class ObjectContext;
}

// The meals of the day: their names, periods and colours. Own meals are added below a chosen meal (eight meals
// at most, periods never overlapping) and deleted with their consumed foods or after moving these to another
// meal; the four default meals are only edited. Edits go into the records at once; Apply tells the main window.
class OVCustomMealsPreferencesModule : public OVPreferencesModule
{
    Q_OBJECT

public:
    // `journalChanged` rebuilds the main window's journal after consumed foods were deleted or moved.
    OVCustomMealsPreferencesModule(store::ObjectContext* context, std::function<void()> journalChanged);
    ~OVCustomMealsPreferencesModule() override;

    QString title() const override;
    QIcon icon() const override;
    void willBeDisplayed() override;

    // Sorted by start hour, as the table shows them.
    const QList<OVMeal*>& meals() const { return m_meals; }
    OVMeal* selectedMeal() const;
    void selectMealAtRow(int row);
    bool commitChangesEnabled() const { return m_commitChangesEnabled; }

    void addMealBelow();
    void editSelectedMeal();
    void saveMeal();
    void deleteSelectedMeal();
    void commitChanges();

    QTableWidget* mealsTableView() const { return m_mealsTableView; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteMealButton() const { return m_deleteMealButton; }
    QPushButton* commitChangesButton() const { return m_commitChangesButton; }
    OVMealEditSheet* editMealPanel() const { return m_editMealPanel; }
    QDialog* mealSelectorWindow() const { return m_mealSelectorWindow; }
    QListWidget* mealsSelectList() const { return m_mealsSelectList; }

protected:
    QWidget* loadView() override;

private:
    QDialog* makeMealSelectorWindow(QWidget* view);
    void reload();
    void tableViewSelectionDidChange();
    static QTime dateFromString(const QString& hour);
    void showLimitReachedWarning();
    void confirmationEnded(int button);
    void chooseMealForConsumedFoods();
    void deleteSelectedMealAndConsumedFoods();
    void okMealSelect();
    void enableCommit();
    // Runs the removal with the progress sheet showing `message`; a failure is presented, an exception logged.
    void runWithProgress(const QString& message, const std::function<bool(Error*)>& removal);

    store::ObjectContext* m_context;
    std::function<void()> m_journalChanged;
    OVProgressController m_progressController;
    QList<OVMeal*> m_meals;
    store::ObjectHandle m_selectedMeal;
    // The meal in the edit sheet; empty while a new meal is made.
    store::ObjectHandle m_editedMeal;
    QList<OVMeal*> m_selectableMeals;
    bool m_commitChangesEnabled = false;

    QTableWidget* m_mealsTableView = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteMealButton = nullptr;
    QPushButton* m_commitChangesButton = nullptr;
    OVMealEditSheet* m_editMealPanel = nullptr;
    QDialog* m_mealSelectorWindow = nullptr;
    QListWidget* m_mealsSelectList = nullptr;
};
