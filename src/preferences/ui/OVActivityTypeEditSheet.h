#pragma once

#include <QDialog>

class OVWarningLabel;
class QLabel;
class QLineEdit;
class QPushButton;

// The window-modal sheet that edits an activity type's name and energy (kilodeduzovo per kilogram and hour),
// showing what the energy means for 80 kg and for the current user. Save is enabled while both fields are valid.
class OVActivityTypeEditSheet : public QDialog
{
    Q_OBJECT

public:
    explicit OVActivityTypeEditSheet(QWidget* parent);

    QLineEdit* nameTextField() const { return m_nameTextField; }
    QLineEdit* energyTextField() const { return m_energyTextField; }
    QLabel* kcalPer80KgLabel() const { return m_kcalPer80KgLabel; }
    QLabel* kcalForMeLabel() const { return m_kcalForMeLabel; }
    OVWarningLabel* warningLabel() const { return m_warningLabel; }
    QPushButton* saveButton() const { return m_saveButton; }

signals:
    void saveClicked();

private:
    QLineEdit* m_nameTextField;
    QLineEdit* m_energyTextField;
    QLabel* m_kcalPer80KgLabel;
    QLabel* m_kcalForMeLabel;
    OVWarningLabel* m_warningLabel;
    QPushButton* m_saveButton = nullptr;
};
