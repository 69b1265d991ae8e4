/*
 * Appends a Save/Cancel box to a sheet's layout. The box is a child of the sheet, which is also
 * the context of the `save` connection, so both end with the sheet. Save does not close it; the
 * returned button lets the caller enable or disable saving.
 */
#include "preferences/ui/OVSheetButtons.h"

#include "platform/ui/ControlTitle.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton* OVSheetButtons::addSaveAndCancel(QDialog& sheet, QVBoxLayout& layout, const std::function<void()>& save)
{
    auto* buttons = new QDialogButtonBox(&sheet);
    QPushButton* saveButton =
        buttons->addButton(ControlTitle::localized(QStringLiteral("Save")), QDialogButtonBox::AcceptRole);
    saveButton->setDefault(true);
    buttons->addButton(ControlTitle::localized(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, save);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout.addWidget(buttons);
    return saveButton;
}
