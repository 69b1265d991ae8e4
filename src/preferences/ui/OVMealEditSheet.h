#pragma once

#include <QColor>
#include <QDialog>
#include <QTime>

class OVWarningLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// The window-modal sheet that edits a meal's name, period and colour. Save is enabled while the name is not
// blank and the period starts before it ends; it does not close the sheet: the owner closes it once the period
// fits between the other meals.
class OVMealEditSheet : public QDialog
{
    Q_OBJECT

public:
    explicit OVMealEditSheet(QWidget* parent);

    // Fills the fields and validates them.
    void setFields(const QString& name, const QTime& start, const QTime& end, const QColor& color);
    QString name() const;
    QTime startTime() const;
    QTime endTime() const;
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Shows the text in place of the validation warning (the warning's visibility is unchanged).
    void setWarningText(const QString& text);
    // True when the fields are valid; shows the warning and enables Save accordingly.
    bool validateMeal();

    QLineEdit* nameTextField() const { return m_nameTextField; }
    QTimeEdit* startDatePicker() const { return m_startDatePicker; }
    QTimeEdit* endDatePicker() const { return m_endDatePicker; }
    QPushButton* colorWell() const { return m_colorWell; }
    QPushButton* saveButton() const { return m_saveButton; }
    OVWarningLabel* warningLabel() const { return m_warningLabel; }

signals:
    void saveClicked();

private:
    void chooseColor();

    QLineEdit* m_nameTextField;
    QTimeEdit* m_startDatePicker;
    QTimeEdit* m_endDatePicker;
    QPushButton* m_colorWell;
    QPushButton* m_saveButton = nullptr;
    OVWarningLabel* m_warningLabel;
    QColor m_color;
};
