#pragma once

#include <QDoubleSpinBox>

// A field for a number in the user's locale, with at most decimals() decimals, shown as the windows show numbers
// (without trailing zeros or digit grouping). It remembers the value it was last shown with, so that a value the
// user left alone is told apart from one the user changed.
class OVNumberField : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit OVNumberField(QWidget* parent = nullptr);

    // Shows the value (rounded to decimals()) as the one the user starts from.
    void showValue(double value);
    // Whether the value differs from the one last shown.
    bool isModified() const;

    QString textFromValue(double value) const override;

private:
    double m_shownValue = 0;
};
