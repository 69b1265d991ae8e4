#include "journal/ui/OVNumberField.h"

#include "platform/foundation/Format.h"

#include <QLocale>

OVNumberField::OVNumberField(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    // Read in the locale the number is written in, which is the default one, not one the parent set.
    setLocale(QLocale());
}

void OVNumberField::showValue(double value)
{
    setValue(value);
    m_shownValue = this->value();
}

bool OVNumberField::isModified() const
{
    return value() != m_shownValue;
}

QString OVNumberField::textFromValue(double value) const
{
    return Format::readableNumber(value, decimals());
}
