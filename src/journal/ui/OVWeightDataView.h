#pragma once

#include "platform/foundation/NumberFormatter.h"

#include <QWidget>

// The large read-out of the weight sheet: the weight with at most one fraction digit, white on a blue-grey
// gradient, and its unit beside it.
class OVWeightDataView : public QWidget
{
    Q_OBJECT

public:
    explicit OVWeightDataView(QWidget* parent = nullptr);

    // In the display unit. Redraws.
    float weightValue() const { return m_weightValue; }
    void setWeightValue(float value);
    // "OVWeightUnitKey": 1 pounds, otherwise kilograms. Redraws.
    int unitPref() const { return m_unitPref; }
    void setUnitPref(int unitPref);

    QString weightText() const;
    QString unitText() const;

    QSize sizeHint() const override { return {407, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_weightValue = 0;
    int m_unitPref = 0;
    NumberFormatter m_formatter{1};
};
