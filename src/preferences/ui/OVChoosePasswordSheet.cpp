/*
 * Lays out a dialog with two hidden-text password fields, two warnings and OK and Cancel, and
 * leaves the decision about the password to its owner. OK is passed on as the okClicked signal;
 * the owner reads the fields and answers through showWarnings or by closing the sheet. Cancel
 * rejects the dialog directly. The sheet can be used again after reset.
 */
#include "preferences/ui/OVChoosePasswordSheet.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "preferences/ui/OVWarningLabel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

} // namespace

OVChoosePasswordSheet::OVChoosePasswordSheet(QWidget* parent)
    : QDialog(parent)
    , m_enterPasswordText(new QLineEdit(this))
    , m_enterConfirmPasswordText(new QLineEdit(this))
{
    setObjectName(QStringLiteral("enterPasswordPanel"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text("OV_ChooseAdminPassword_Title"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(text("OV_ChooseAdminPassword_Message"), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* form = new QFormLayout;
    m_enterPasswordText->setEchoMode(QLineEdit::Password);
    m_enterConfirmPasswordText->setEchoMode(QLineEdit::Password);
    form->addRow(text("OV_Password_Label"), m_enterPasswordText);
    form->addRow(text("OV_ConfirmPassword_Label"), m_enterConfirmPasswordText);
    layout->addLayout(form);
    m_enterPasswordWarningLabel = new OVWarningLabel(text("OV_PasswordEmpty"), this);
    layout->addWidget(m_enterPasswordWarningLabel);
    m_enterPasswordNoMatchLabel = new OVWarningLabel(text("OV_PasswordsDontMatch"), this);
    layout->addWidget(m_enterPasswordNoMatchLabel);
    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(ControlTitle::localized(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    m_okButton->setDefault(true);
    buttons->addButton(ControlTitle::localized(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    // This connects signal to signal. QDialog::accept is not involved, so the sheet stays open
    // with its texts intact while the owner checks them.
    connect(buttons, &QDialogButtonBox::accepted, this, &OVChoosePasswordSheet::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(400);
    // This has to come after both warning labels are created: reset goes through showWarnings,
    // which dereferences them, and the header gives them no initial value.
    reset();
}

void OVChoosePasswordSheet::reset()
{
    m_enterPasswordText->clear();
    m_enterConfirmPasswordText->clear();
    showWarnings(false, false);
}

void OVChoosePasswordSheet::showWarnings(bool emptyPassword, bool passwordsDoNotMatch)
{
    // Both flags are applied on each call, so passing false clears a warning that was shown
    // before.
    m_enterPasswordWarningLabel->setVisible(emptyPassword);
    m_enterPasswordNoMatchLabel->setVisible(passwordsDoNotMatch);
}
