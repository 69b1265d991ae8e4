#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The window-modal sheet that asks for the administrator password to open the lock. OK does not close it: the
// owner closes it once the password was right.
class OVPasswordSheet : public QDialog
{
    Q_OBJECT

public:
    explicit OVPasswordSheet(QWidget* parent);

    QLineEdit* passwordTextField() const { return m_passwordTextField; }
    QPushButton* okButton() const { return m_okButton; }

signals:
    void okClicked();

private:
    QLineEdit* m_passwordTextField;
    QPushButton* m_okButton;
};
