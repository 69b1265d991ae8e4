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
    // "." is read as the decimal point in every locale, never as digit grouping: a German user who types "2.5"
    // means 2,5, not 25.
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;

private:
    QString withLocaleDecimalPoint(QString text) const;

    double m_shownValue = 0;
};
