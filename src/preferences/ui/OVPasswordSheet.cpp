/*
 * Lays out a message, a masked password field and an OK/Cancel button box from top to bottom. OK
 * is merely passed on as okClicked, so the sheet stays open with the typed text and another try is
 * possible; Cancel goes to QDialog::reject.
 */
#include "preferences/ui/OVPasswordSheet.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OVPasswordSheet::OVPasswordSheet(QWidget* parent)
    : QDialog(parent)
    , m_passwordTextField(new QLineEdit(this))
{
    setObjectName(QStringLiteral("passwordPanel"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(StringTable::localizedString(QStringLiteral("OV_AdminPassword_Title")));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(StringTable::localizedString(QStringLiteral("OV_AdminPassword_Message")), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    m_passwordTextField->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_passwordTextField);
    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(ControlTitle::localized(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    // The default button is the one Return presses, so the password can be confirmed from the
    // keyboard.
    m_okButton->setDefault(true);
    buttons->addButton(ControlTitle::localized(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    // OK checks the password; only the owner closes the sheet.
    connect(buttons, &QDialogButtonBox::accepted, this, &OVPasswordSheet::okClicked);
    // reject() emits rejected, which is how the owner learns that the user gave up; Escape ends in
    // the same signal.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}
