/*
 * Builds the layout of the sheet and nothing more: the owner reads and fills the fields through
 * the accessors, sets the labels, and decides when Save is enabled. Save only emits saveClicked.
 */
#include "preferences/ui/OVActivityTypeEditSheet.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "preferences/ui/OVSheetButtons.h"
#include "preferences/ui/OVWarningLabel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OVActivityTypeEditSheet::OVActivityTypeEditSheet(QWidget* parent)
    : QDialog(parent)
    , m_nameTextField(new QLineEdit(this))
    , m_energyTextField(new QLineEdit(this))
    , m_kcalPer80KgLabel(new QLabel(this))
    , m_kcalForMeLabel(new QLabel(this))
    , m_warningLabel(new OVWarningLabel(QString(), this))
{
    setObjectName(QStringLiteral("editActivityTypePanel"));
    // Blocks the parent window but not the other windows of the application.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(StringTable::localizedString(QStringLiteral("OV_EditActivityType")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(ControlTitle::localized(QStringLiteral("OV_ActivityTypeName")), m_nameTextField);
    form->addRow(ControlTitle::localized(QStringLiteral("OV_ActivityTypeEnergy")), m_energyTextField);
    form->addRow(ControlTitle::localized(QStringLiteral("OV_ActivityTypeKcalPer80Kg")), m_kcalPer80KgLabel);
    form->addRow(ControlTitle::localized(QStringLiteral("OV_ActivityTypeKcalForMe")), m_kcalForMeLabel);
    layout->addLayout(form);
    layout->addWidget(m_warningLabel);
    // Created last because the buttons go below the form and the warning; until then m_saveButton
    // is null. The callback does not close the sheet, so the receiver of saveClicked has to do it
    // once the input is accepted.
    m_saveButton = OVSheetButtons::addSaveAndCancel(*this, *layout, [this] { saveClicked(); });
    setMinimumWidth(360);
}
