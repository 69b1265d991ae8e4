/*
 * Delegates to Format::readableNumber with the stored maximum of fraction digits.
 */
#include "platform/foundation/NumberFormatter.h"

#include "platform/foundation/Format.h"

QString NumberFormatter::stringFromNumber(double value) const
{
    return Format::readableNumber(value, m_maximumFractionDigits);
}
