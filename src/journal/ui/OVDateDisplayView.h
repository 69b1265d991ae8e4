#pragma once

#include "journal/ui/OVColouredBGView.h"

#include <QDateTime>
#include <QString>

class QLabel;

// The header of the weight sheet on a dark background (white 0.12): the date with its weekday ("Tuesday, 05 Jan
// 2010") and the body-mass index after the localised "BMI" ("~" while unknown). Each setter updates both labels.
class OVDateDisplayView : public OVColouredBGView
{
    Q_OBJECT

public:
    static constexpr float unknownBMI = -1;

    explicit OVDateDisplayView(QWidget* parent = nullptr);

    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date);
    float bmi() const { return m_bmi; }
    void setBMI(float bmi);
    // Kept, not shown.
    QString timeDescription() const { return m_timeDescription; }
    void setTimeDescription(const QString& description);

    // The original's update: rewrites both labels (QWidget::update only repaints).
    void updateLabels();

    QLabel* dateLabel() const { return m_dateLabel; }
    QLabel* bmiLabel() const { return m_bmiLabel; }

    // The date text: the weekday ("EEEE, ") and "dd MMM yyyy", or the locale's medium date when the locale's
    // identifier contains both "es" and "de".
    static QString dateText(const QDateTime& date, const QLocale& locale);
    // The localised "BMI" followed directly by "~" for an unknown BMI, else by the BMI with at most one fraction
    // digit.
    static QString bmiText(float bmi, const QLocale& locale);

private:
    QDateTime m_date;
    float m_bmi = unknownBMI;
    QString m_timeDescription;
    QLabel* m_dateLabel;
    QLabel* m_bmiLabel;
};
