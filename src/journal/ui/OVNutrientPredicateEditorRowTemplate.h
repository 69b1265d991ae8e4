#pragma once

#include "journal/OVNutrientSearch.h"

#include <QList>
#include <QWidget>

class OVNutrientDescription;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// One criteria row of the nutrient search: a pop-up that picks what the row tests (the food's name or a
// nutrient), then for a name "contains" and a text field, for a nutrient a pop-up with "contains" and "does not
// contain" and a pop-up of the nutrients; at its end the buttons that remove the row and add one below it. The
// nutrients offered are those given, in order.
class OVNutrientPredicateEditorRowTemplate : public QWidget
{
    Q_OBJECT

public:
    OVNutrientPredicateEditorRowTemplate(const QList<OVNutrientDescription*>& nutrients, QWidget* parent = nullptr);

    OVNutrientSearch::Criterion criterion() const;
    void setCriterion(const OVNutrientSearch::Criterion& criterion);
    // Null for a nutrient row.
    QLineEdit* textField() const;
    QComboBox* kindPopUp() const { return m_kindPopUp; }
    QComboBox* operatorPopUp() const { return m_operatorPopUp; }
    QComboBox* nutrientPopUp() const { return m_nutrientPopUp; }
    QToolButton* removeButton() const { return m_removeButton; }
    QToolButton* addButton() const { return m_addButton; }

signals:
    void changed();
    void removeRequested();
    void addRequested();

private:
    void showKind();

    QList<OVNutrientDescription*> m_nutrients;
    QComboBox* m_kindPopUp;
    QLabel* m_containsLabel;
    QLineEdit* m_textField;
    QComboBox* m_operatorPopUp;
    QComboBox* m_nutrientPopUp;
    QToolButton* m_removeButton;
    QToolButton* m_addButton;
};
