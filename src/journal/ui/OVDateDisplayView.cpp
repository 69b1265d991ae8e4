/*
 * Keeps the date, the BMI and a time description, and rewrites the label texts from them after
 * each setter. The two static functions do the formatting from their arguments and the string
 * table, without touching the view's state.
 */
#include "journal/ui/OVDateDisplayView.h"

#include "platform/drawing/NamedColors.h"
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

OVDateDisplayView::OVDateDisplayView(QWidget* parent)
    : OVColouredBGView(parent)
    , m_dateLabel(new QLabel(this))
    , m_bmiLabel(new QLabel(this))
{
    setBgColor(NamedColors::white(0.12));
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    m_bmiLabel->setObjectName(QStringLiteral("BMILabel"));
    for (QLabel* label : {m_dateLabel, m_bmiLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, NamedColors::white(1));
        label->setPalette(palette);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_dateLabel);
    layout->addStretch();
    layout->addWidget(m_bmiLabel);
    // Shows the unknown BMI from the start; the date label stays empty until a valid date arrives.
    updateLabels();
}

void OVDateDisplayView::setDate(const QDateTime& date)
{
    m_date = date;
    updateLabels();
}

void OVDateDisplayView::setBMI(float bmi)
{
    m_bmi = bmi;
    updateLabels();
}

void OVDateDisplayView::setTimeDescription(const QString& description)
{
    m_timeDescription = description;
    updateLabels();
}

void OVDateDisplayView::updateLabels()
{
    const QLocale locale;
    // An invalid date leaves the previous text on the label.
    if (m_date.isValid())
        m_dateLabel->setText(dateText(m_date, locale));
    m_bmiLabel->setText(bmiText(m_bmi, locale));
}

QString OVDateDisplayView::dateText(const QDateTime& date, const QLocale& locale)
{
    // The day is taken in local time: 23:30 UTC on 4 January shows as 5 January where local time
    // is an hour ahead.
    const QDate day = date.toLocalTime().date();
    const QString identifier = locale.name();
    const QString dayText = identifier.contains(QLatin1String("es")) && identifier.contains(QLatin1String("de"))
                                ? locale.toString(day, QLocale::ShortFormat)
                                : locale.toString(day, QStringLiteral("dd MMM yyyy"));
    return locale.toString(day, QStringLiteral("dddd, ")) + dayText;
}

QString OVDateDisplayView::bmiText(float bmi, const QLocale& locale)
{
    const QString prefix = StringTable::localizedString(QStringLiteral("BMI"));
    // An exact comparison works because -1 has an exact float value.
    if (bmi == unknownBMI)
        return prefix + u'~';
    QString number = locale.toString(double(bmi), 'f', 1);
    // Rounding comes first, then the locale's own zero fraction is cut: 21.96 becomes "22.0" and
    // then "22", while 22.5 keeps its digit. A locale with a decimal comma has ",0" cut instead.
    const QString zeroFraction = locale.decimalPoint() + locale.zeroDigit();
    if (number.endsWith(zeroFraction))
        number.chop(zeroFraction.size());
    return prefix + number;
}
