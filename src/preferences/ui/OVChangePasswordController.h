#pragma once

#include <QObject>
#include <QPointer>

class OVWarningLabel;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// The sheet in which the administrator changes the administrator password: the old one, the new one and its
// confirmation. It stays open while something is wrong, each problem shown by its label.
class OVChangePasswordController : public QObject
{
    Q_OBJECT

public:
    explicit OVChangePasswordController(QObject* parent = nullptr);
    ~OVChangePasswordController() override;

    // Opens the sheet on the window of `sender` with empty fields.
    void openPasswordSheet(QWidget* sender);
    void changePasswordOK();
    void changePasswordCancel();

    // Null until first opened.
    QDialog* window() const { return m_window; }
    QLineEdit* oldPasswordText() const { return m_oldPasswordText; }
    QLineEdit* newPasswordText() const { return m_newPasswordText; }
    QLineEdit* confirmedPasswordText() const { return m_confirmedPasswordText; }
    QPushButton* okButton() const { return m_okButton; }
    OVWarningLabel* warningLabel() const { return m_warningLabel; }
    OVWarningLabel* incorrectPasswordLabel() const { return m_incorrectPasswordLabel; }
    OVWarningLabel* passwordsDontMatchLabel() const { return m_passwordsDontMatchLabel; }

private:
    void loadWindow(QWidget* parent);
    void hideWarnings();

    QPointer<QDialog> m_window;
    QLineEdit* m_oldPasswordText = nullptr;
    QLineEdit* m_newPasswordText = nullptr;
    QLineEdit* m_confirmedPasswordText = nullptr;
    QPushButton* m_okButton = nullptr;
    OVWarningLabel* m_warningLabel = nullptr;
    OVWarningLabel* m_incorrectPasswordLabel = nullptr;
    OVWarningLabel* m_passwordsDontMatchLabel = nullptr;
};
