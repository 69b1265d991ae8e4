#pragma once

#include "platform/foundation/NumberFormatter.h"
#include "platform/store/ObjectHandle.h"
#include "preferences/ui/OVPreferencesModule.h"

#include <QList>

class OVActivityType;
class OVActivityTypeEditSheet;
class OVUserManager;
class QPushButton;
class QTableWidget;

namespace store {
class ObjectContext;
}

// The kinds of physical activity with their energy use per kilogram of body weight and hour: own types first,
// then the shipped ones, each group by name. Own types are added, edited and deleted here (a type that a
// recorded activity uses is kept); changes go into the records at once.
class OVActivityTypesPreferencesModule : public OVPreferencesModule
{
    Q_OBJECT

public:
    OVActivityTypesPreferencesModule(store::ObjectContext* context, OVUserManager* userManager);
    ~OVActivityTypesPreferencesModule() override;

    QString title() const override;
    QIcon icon() const override;
    // The list shows what the store holds now (types may have come with a synchronisation).
    void willBeDisplayed() override;

    // In the list order.
    const QList<OVActivityType*>& activityTypes() const { return m_activityTypes; }
    void selectActivityTypeAtRow(int row);

    void addActivityType();
    // Opens the sheet on the type of the row.
    void editActivityType(int row);
    void updateActivityType();
    void deleteSelectedActivityType();

    QTableWidget* tableView() const { return m_tableView; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    OVActivityTypeEditSheet* editActivityTypePanel() const { return m_editActivityTypePanel; }

protected:
    QWidget* loadView() override;

private:
    void reload();
    void selectionChanged();
    OVActivityType* selectedType() const;
    bool validateFields();
    void energyTextChanged();
    void updateKcalLabels(float kcalPerKgAndHour);
    void confirmationEnded(int button);

    store::ObjectContext* m_context;
    OVUserManager* m_userManager;
    NumberFormatter m_energyNumberFormatter{2};
    QList<OVActivityType*> m_activityTypes;
    // The type in the sheet; empty for a new one.
    store::ObjectHandle m_currentActivityType;
    store::ObjectHandle m_selectedActivityType;

    QTableWidget* m_tableView = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    OVActivityTypeEditSheet* m_editActivityTypePanel = nullptr;
};
