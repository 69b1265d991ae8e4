#pragma once

#include "journal/OVActivityTypeSearch.h"

#include <QWidget>

class OVActivityType;
class OVNumberField;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QStackedWidget;

// The content of the add-activity bubble: a search field over the list of activity types, or, with the
// unknown-activity switch on, a field for the energy of an activity without a type; OK and Cancel below. Typing
// in the search field switches back to the type list.
class OVActivitiesSearchPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OVActivitiesSearchPanel(QWidget* parent = nullptr);

    // Sorted as the search sorts them; the list shows those the search text finds.
    void setActivityTypes(QList<OVActivityType*> types);

    QLineEdit* searchField() const { return m_searchField; }
    QListWidget* activityTypesTableView() const { return m_typesList; }
    QCheckBox* toggleButton() const { return m_toggleButton; }
    OVNumberField* unknownActivityTextField() const { return m_unknownActivityField; }
    QAbstractButton* okButton() const { return m_okButton; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }

    const QList<OVActivityType*>& shownTypes() const { return m_search.foundTypes(); }
    // The first selected type of the list; null when none is selected.
    OVActivityType* selectedType() const;
    bool isUnknownActivity() const;
    double unknownActivityDeduzovo() const;
    // Focus in the field of the shown page.
    void focusField();

signals:
    void okClicked();
    void cancelClicked();

private:
    void searchStringChanged(const QString& searchString);
    void addUnknownActivity(bool on);
    void showFoundTypes();

    OVActivityTypeSearch m_search;
    QLineEdit* m_searchField;
    QStackedWidget* m_centerContentBox;
    QListWidget* m_typesList;
    QWidget* m_unknownActivityView;
    OVNumberField* m_unknownActivityField;
    QCheckBox* m_toggleButton;
    QAbstractButton* m_okButton;
    QAbstractButton* m_cancelButton;
};
