/*
 * Builds a window-modal password sheet on demand and hands its three texts to OVPasswordChange,
 * which decides whether the change goes through. Opening builds or reuses the dialog, empties it
 * and shows it; OK sends the texts off and turns the result into warning labels, an error alert or
 * a closed sheet. The raw field and label pointers belong to the current dialog, so they are
 * usable only once loadWindow has run and while that dialog lives.
 */
#include "preferences/ui/OVChangePasswordController.h"

#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "preferences/OVPasswordChange.h"
#include "preferences/ui/OVWarningLabel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

QLineEdit* addPasswordField(QFormLayout* form, const char* labelKey, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    form->addRow(text(labelKey), field);
    return field;
}

} // namespace

OVChangePasswordController::OVChangePasswordController(QObject* parent)
    : QObject(parent)
{}

OVChangePasswordController::~OVChangePasswordController()
{
    // m_window is a QPointer, so it is already null if the parent window was destroyed first and
    // took the sheet with it; deleting null does nothing.
    delete m_window;
}

void OVChangePasswordController::openPasswordSheet(QWidget* sender)
{
    QWidget* parent = sender ? sender->window() : nullptr;
    // The sheet is modal to its parent window, so a sender in another window needs a new one. The
    // old dialog is deleted first because loadWindow overwrites m_window and the pointers to its
    // fields. A null m_window also covers a sheet that was destroyed along with its parent.
    if (!m_window || m_window->parentWidget() != parent) {
        delete m_window;
        loadWindow(parent);
    }
    m_oldPasswordText->clear();
    m_newPasswordText->clear();
    m_confirmedPasswordText->clear();
    hideWarnings();
    m_window->open();
}

void OVChangePasswordController::changePasswordOK()
{
    const OVPasswordChange::Result result =
        OVPasswordChange::change(m_oldPasswordText->text(), m_newPasswordText->text(), m_confirmedPasswordText->text());
    // The labels are set from the result whether or not they apply, so a warning from an earlier
    // attempt disappears once its cause is gone.
    m_incorrectPasswordLabel->setVisible(result.oldPasswordIncorrect);
    m_warningLabel->setVisible(result.newPasswordEmpty);
    // An empty new password takes precedence: if it is empty and the confirmation is "abc", the
    // two differ, yet just the empty-password warning appears.
    m_passwordsDontMatchLabel->setVisible(!result.newPasswordEmpty && result.passwordsDoNotMatch);
    if (!result.error.isNull()) {
        Presenter::shared().presentError(result.error, m_window);
        return;
    }
    if (result.succeeded())
        changePasswordCancel();
}

void OVChangePasswordController::changePasswordCancel()
{
    if (m_window)
        m_window->close();
}

void OVChangePasswordController::loadWindow(QWidget* parent)
{
    m_window = new QDialog(parent);
    m_window->setObjectName(QStringLiteral("changePasswordWindow"));
    m_window->setWindowModality(Qt::WindowModal);
    m_window->setWindowTitle(text("OV_ChangeAdminPassword_Title"));
    auto* layout = new QVBoxLayout(m_window);
    auto* form = new QFormLayout;
    m_oldPasswordText = addPasswordField(form, "OV_OldPassword_Label", m_window);
    m_newPasswordText = addPasswordField(form, "OV_NewPassword_Label", m_window);
    m_confirmedPasswordText = addPasswordField(form, "OV_ConfirmPassword_Label", m_window);
    layout->addLayout(form);
    m_incorrectPasswordLabel = new OVWarningLabel(text("OV_OldPasswordIncorrect"), m_window);
    m_warningLabel = new OVWarningLabel(text("OV_PasswordEmpty"), m_window);
    m_passwordsDontMatchLabel = new OVWarningLabel(text("OV_PasswordsDontMatch"), m_window);
    for (OVWarningLabel* label : {m_incorrectPasswordLabel, m_warningLabel, m_passwordsDontMatchLabel})
        layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(m_window);
    m_okButton = buttons->addButton(ControlTitle::localized(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    m_okButton->setDefault(true);
    buttons->addButton(ControlTitle::localized(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &OVChangePasswordController::changePasswordOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &OVChangePasswordController::changePasswordCancel);
    layout->addWidget(buttons);
    m_window->setMinimumWidth(400);
}

void OVChangePasswordController::hideWarnings()
{
    for (OVWarningLabel* label : {m_incorrectPasswordLabel, m_warningLabel, m_passwordsDontMatchLabel})
        label->hide();
}
