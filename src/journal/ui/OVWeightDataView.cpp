/*
 * Paints the weight and its unit from two stored values. The setters store a value and call
 * update(), which only queues a repaint, so setting both in a row normally costs one paint.
 * paintEvent then builds both texts afresh, centres the number and hangs the unit on its right.
 */
#include "journal/ui/OVWeightDataView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"
#include "platform/foundation/StringTable.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr qreal weightFontSize = 45;
constexpr qreal unitFontSize = 14;
constexpr qreal weightTextY = 2;
constexpr qreal unitTextY = 12;
constexpr qreal unitGap = 20;

} // namespace

OVWeightDataView::OVWeightDataView(QWidget* parent)
    : QWidget(parent)
{}

void OVWeightDataView::setWeightValue(float value)
{
    m_weightValue = value;
    update();
}

void OVWeightDataView::setUnitPref(int unitPref)
{
    m_unitPref = unitPref;
    update();
}

QString OVWeightDataView::weightText() const
{
    return m_formatter.stringFromNumber(m_weightValue);
}

QString OVWeightDataView::unitText() const
{
    // Tests for non-zero, so the initial 0 reads as kilograms.
    return StringTable::localizedString(m_unitPref != 0 ? QStringLiteral("lbs") : QStringLiteral("kg"));
}

void OVWeightDataView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    AngledGradient({{0, NamedColors::rgb(0.31, 0.33, 0.37)},
                    {0.25, NamedColors::rgb(0.57, 0.61, 0.67)},
                    {1, NamedColors::rgb(0.53, 0.57, 0.63)}},
                   -90)
        .fill(painter, QRectF(event->rect()));

    painter.setPen(NamedColors::white(1));
    const QFont weightFont = SystemFont::regular(weightFontSize);
    const QFontMetricsF weightMetrics(weightFont);
    const QString weight = weightText();
    const qreal weightWidth = weightMetrics.horizontalAdvance(weight);
    // Only the number is centred; the unit does not shift it. In a view 407 wide, a number 107
    // wide starts at 150 and its unit at 150 + 107 + 20 = 277.
    const qreal weightX = (width() - weightWidth) / 2;
    painter.setFont(weightFont);
    // drawText wants the baseline in top-left coordinates, so the position is converted with this
    // font's own descent and the view's height.
    painter.drawText(BottomLeftGeometry::textBaseline({weightX, weightTextY}, weightMetrics.descent(), height()),
                     weight);

    const QFont unitFont = SystemFont::regular(unitFontSize);
    painter.setFont(unitFont);
    painter.drawText(BottomLeftGeometry::textBaseline({weightX + weightWidth + unitGap, unitTextY},
                                                      QFontMetricsF(unitFont).descent(), height()),
                     unitText());
}
