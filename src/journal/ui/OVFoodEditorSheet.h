#pragma once

#include <QDialog>

class OVFoodController;
class QLineEdit;
class QPushButton;
class QTableView;

// The food editor's sheet, window-modal on the main window: the food's name, the grams the nutrient values refer
// to, the nutrient values, the portions with add and remove buttons, and the cancel and confirm buttons. Thin:
// what is typed goes to the controller, and the buttons call its actions. Closing the sheet cancels the edit.
class OVFoodEditorSheet : public QDialog
{
    Q_OBJECT

public:
    OVFoodEditorSheet(OVFoodController& controller, QWidget* mainWindow);

    // Shows the controller's food, title and captions and opens the sheet.
    void showEdit();
    // Ends the sheet without cancelling.
    void dismiss();
    // Commits the value of a table cell being typed.
    void commitEditing();

    void reject() override;

private:
    QTableView* makeTable(const QString& objectName);

    OVFoodController& m_controller;
    QLineEdit* m_nameField;
    QLineEdit* m_gramsField;
    QTableView* m_nutrientsTable;
    QTableView* m_portionsTable;
    QPushButton* m_updateButton;
};
