/*
 * A spin box that accepts both "." and the locale's decimal point, and compares its value with a
 * remembered starting value. Reading and validating share one replacement step, so they agree on
 * what a text means.
 */
#include "journal/ui/OVNumberField.h"

#include "platform/foundation/Format.h"

#include <QLocale>

OVNumberField::OVNumberField(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    // Read in the locale the number is written in, which is the default one, not one the parent set.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    setLocale(locale);
}

void OVNumberField::showValue(double value)
{
    setValue(value);
    // Read back because setValue rounds and clamps: with two decimals 2.346 is held as 2.35, and
    // remembering 2.346 would make an untouched field count as modified.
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

double OVNumberField::valueFromText(const QString& text) const
{
    return QDoubleSpinBox::valueFromText(withLocaleDecimalPoint(text));
}

QValidator::State OVNumberField::validate(QString& text, int& position) const
{
    QString localized = withLocaleDecimalPoint(text);
    const QValidator::State state = QDoubleSpinBox::validate(localized, position);
    if (state != QValidator::Invalid)
        text = localized;
    return state;
}

QString OVNumberField::withLocaleDecimalPoint(QString text) const
{
    return text.replace(QLatin1Char('.'), locale().decimalPoint());
}
