#pragma once

#include <QDialog>

class OVWarningLabel;
class QLineEdit;
class QPushButton;

// The window-modal sheet in which the administrator chooses the administrator password: the password twice. Its
// warnings show what is wrong; OK does not close it, the owner does once the password was kept.
class OVChoosePasswordSheet : public QDialog
{
    Q_OBJECT

public:
    explicit OVChoosePasswordSheet(QWidget* parent);

    // Empties both fields and hides the warnings.
    void reset();
    void showWarnings(bool emptyPassword, bool passwordsDoNotMatch);

    QLineEdit* enterPasswordText() const { return m_enterPasswordText; }
    QLineEdit* enterConfirmPasswordText() const { return m_enterConfirmPasswordText; }
    OVWarningLabel* enterPasswordWarningLabel() const { return m_enterPasswordWarningLabel; }
    OVWarningLabel* enterPasswordNoMatchLabel() const { return m_enterPasswordNoMatchLabel; }
    QPushButton* okButton() const { return m_okButton; }

signals:
    void okClicked();

private:
    QLineEdit* m_enterPasswordText;
    QLineEdit* m_enterConfirmPasswordText;
    OVWarningLabel* m_enterPasswordWarningLabel;
    OVWarningLabel* m_enterPasswordNoMatchLabel;
    QPushButton* m_okButton;
};
