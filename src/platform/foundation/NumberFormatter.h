#pragma once

#include <QString>

// Writes numbers for the reader as Format::readableNumber does: in the user's locale, rounded to at most a number of
// fraction digits, without trailing zeros, with at least one integer digit (0.5 is written "0.5") and without digit
// grouping. A value, so that each user keeps the digits it was made with.
class NumberFormatter
{
public:
    explicit NumberFormatter(int maximumFractionDigits = 0)
        : m_maximumFractionDigits(maximumFractionDigits)
    {}

    int maximumFractionDigits() const { return m_maximumFractionDigits; }
    void setMaximumFractionDigits(int digits) { m_maximumFractionDigits = digits; }

    QString stringFromNumber(double value) const;

private:
    int m_maximumFractionDigits;
};
