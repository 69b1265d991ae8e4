/*
 * A window-modal sheet for a meal's name, time span and colour. setFields() loads the controls,
 * and name(), startTime() and endTime() read them live. Each edit of the name or a time runs
 * validateMeal(), which alone decides whether Save is enabled and the warning visible. A press of
 * Save calls saveClicked().
 */
#include "preferences/ui/OVMealEditSheet.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "preferences/ui/OVSheetButtons.h"
#include "preferences/ui/OVWarningLabel.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

QTimeEdit* makePicker(QWidget* parent)
{
    auto* picker = new QTimeEdit(parent);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    return picker;
}

} // namespace

OVMealEditSheet::OVMealEditSheet(QWidget* parent)
    : QDialog(parent)
    , m_nameTextField(new QLineEdit(this))
    , m_startDatePicker(makePicker(this))
    , m_endDatePicker(makePicker(this))
    , m_colorWell(new QPushButton(this))
    , m_warningLabel(new OVWarningLabel(text("OV_MealEditWarning"), this))
{
    setObjectName(QStringLiteral("editMealPanel"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(text("OV_EditMeal"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(ControlTitle::localized(QStringLiteral("OV_MealName")), m_nameTextField);
    form->addRow(ControlTitle::localized(QStringLiteral("OV_MealStart")), m_startDatePicker);
    form->addRow(ControlTitle::localized(QStringLiteral("OV_MealEnd")), m_endDatePicker);
    m_colorWell->setObjectName(QStringLiteral("colorWell"));
    m_colorWell->setAccessibleName(text("OV_MealColor"));
    m_colorWell->setFixedSize(48, 24);
    form->addRow(ControlTitle::localized(QStringLiteral("OV_MealColor")), m_colorWell);
    layout->addLayout(form);
    layout->addWidget(m_warningLabel);
    // The button has to exist before the connections below, because validateMeal() uses it without
    // a test.
    m_saveButton = OVSheetButtons::addSaveAndCancel(*this, *layout, [this] { saveClicked(); });
    connect(m_nameTextField, &QLineEdit::textChanged, this, &OVMealEditSheet::validateMeal);
    connect(m_startDatePicker, &QTimeEdit::timeChanged, this, &OVMealEditSheet::validateMeal);
    connect(m_endDatePicker, &QTimeEdit::timeChanged, this, &OVMealEditSheet::validateMeal);
    connect(m_colorWell, &QPushButton::clicked, this, &OVMealEditSheet::chooseColor);
    setColor(Qt::white);
    setMinimumWidth(340);
}

void OVMealEditSheet::setFields(const QString& name, const QTime& start, const QTime& end, const QColor& color)
{
    m_nameTextField->setText(name);
    m_startDatePicker->setTime(start);
    m_endDatePicker->setTime(end);
    // An invalid colour is passed over and the well keeps the one it had, white in a new sheet.
    if (color.isValid())
        setColor(color);
    // The controls signal only real changes, so loading values equal to those already shown would
    // otherwise leave the sheet unchecked.
    validateMeal();
}

QString OVMealEditSheet::name() const
{
    return m_nameTextField->text();
}

QTime OVMealEditSheet::startTime() const
{
    return m_startDatePicker->time();
}

QTime OVMealEditSheet::endTime() const
{
    return m_endDatePicker->time();
}

void OVMealEditSheet::setColor(const QColor& color)
{
    m_color = color;
    // The name includes alpha, as the picker offers it: half-transparent red becomes #80ff0000.
    // m_color keeps the colour itself as the picker's starting point.
    m_colorWell->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name(QColor::HexArgb)));
}

// The text lasts until the next validateMeal(), which puts the standard warning back.
void OVMealEditSheet::setWarningText(const QString& text)
{
    m_warningLabel->setText(text);
}

bool OVMealEditSheet::validateMeal()
{
    // A name of spaces counts as empty. The start must be strictly earlier on the same day, so
    // 08:00 to 08:00 fails, and so does 22:00 to 01:00.
    const bool valid = !m_nameTextField->text().trimmed().isEmpty() && startTime() < endTime();
    m_warningLabel->setText(text("OV_MealEditWarning"));
    m_warningLabel->setVisible(!valid);
    m_saveButton->setEnabled(valid);
    return valid;
}

// open() does not wait: the colour arrives through colorSelected when the dialog is accepted, and
// cancelling leaves the old one.
void OVMealEditSheet::chooseColor()
{
    auto* dialog = new QColorDialog(m_color, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel);
    connect(dialog, &QColorDialog::colorSelected, this, &OVMealEditSheet::setColor);
    dialog->open();
}
