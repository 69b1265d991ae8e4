/*
 * Paints the energy bar in layers and places its texts around it. The setters pass amounts to the
 * content object, which supplies the bands, separator positions, labels and texts; this class adds
 * the colours, the geometry and the fonts. Drawing works on a canvas size handed down from draw()
 * and not on the widget's size, so the same view can paint into rectangles of different sizes.
 * Positions are counted from the canvas's bottom left and converted with its height. The swatches'
 * shadows and finish are held in cached pictures, with the colours painted directly between them.
 */
#include "reports/ui/OVDeduzovoChartView.h"

#include "model/OVNutrientKeys.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/Shadow.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/OVConsumedEnergyTotals.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal barTopMargin = 3;
constexpr qreal barLeftMargin = 5;
// Room right of the bar, and for the total beside it.
constexpr qreal barRightMargin = 25;
constexpr qreal totalWidth = 80;
constexpr qreal totalGap = 20;

// The height of the swatches' lower edge above the canvas's bottom. With the drops below, a title
// stands at 42, the subtitles at 28 and 14, and the goal text at 0.
constexpr qreal labelRowY = 44;
// Each label stands this share of the width between the rounded ends right of the one before.
constexpr qreal labelSpacing = 0.18;
constexpr qreal swatchSize = 12;
constexpr qreal labelTextIndent = 20;
constexpr qreal titleDrop = 2;
constexpr qreal subtitleDrop = 16;
constexpr qreal subtitleLineHeight = 14;
constexpr qreal faintAlpha = 0.6;

} // namespace

OVDeduzovoChartView::OVDeduzovoChartView(QWidget* parent)
    : OVRoundedChartView(parent)
    , m_proteinColor(NamedColors::hsb(80.0 / 360, 0.35, 0.95))
    , m_carbsColor(NamedColors::hsb(219.0 / 360, 0.55, 0.97))
    , m_fatColor(NamedColors::hsb(309.0 / 360, 0.40, 0.96))
    , m_otherColor(NamedColors::hsb(30.0 / 360, 0.40, 0.96))
    , m_titleColor(NamedColors::white(1))
{
    m_content.setDeduzovoGoal(
        UserDefaults::standardUserDefaults().floatForKey(OVNutrientKeys::dailyIntakeGoalKey(QStringLiteral("energy"))));
}

void OVDeduzovoChartView::setTotalDeduzovo(float kcal)
{
    m_content.setTotalDeduzovo(kcal);
    update();
}

void OVDeduzovoChartView::setTotalProtein(float grams)
{
    m_content.setTotalProtein(grams);
    update();
}

void OVDeduzovoChartView::setTotalCarbs(float grams)
{
    m_content.setTotalCarbs(grams);
    update();
}

void OVDeduzovoChartView::setTotalFat(float grams)
{
    m_content.setTotalFat(grams);
    update();
}

void OVDeduzovoChartView::setTotals(const OVConsumedEnergyTotals& totals)
{
    m_content.setTotals(totals);
    update();
}

void OVDeduzovoChartView::setDeduzovoGoal(float kcal)
{
    m_content.setDeduzovoGoal(kcal);
    update();
}

void OVDeduzovoChartView::setProteinColor(const QColor& color)
{
    m_proteinColor = color;
    update();
}

void OVDeduzovoChartView::setCarbsColor(const QColor& color)
{
    m_carbsColor = color;
    update();
}

void OVDeduzovoChartView::setFatColor(const QColor& color)
{
    m_fatColor = color;
    update();
}

QRectF OVDeduzovoChartView::barBounds(const QSizeF& canvas) const
{
    // The total's column is taken off only when the total is drawn. A canvas 600 wide gives a bar
    // of 600 - 5 - 25 - 80 = 490 with the total and 570 without it. The y is counted from the
    // bottom, so the bar ends 3 below the canvas's top.
    const qreal width = canvas.width() - barLeftMargin - barRightMargin - (m_drawTotalDeduzovo ? totalWidth : 0);
    return {barLeftMargin, canvas.height() - barHeight() - barTopMargin, width, barHeight()};
}

QColor OVDeduzovoChartView::color(OVChartColor name) const
{
    switch (name) {
    case OVChartColor::Protein:
        return m_proteinColor;
    case OVChartColor::Carbs:
        return m_carbsColor;
    case OVChartColor::Fat:
        return m_fatColor;
    case OVChartColor::Other:
        return m_otherColor;
    default:
        return OVRoundedChartView::color(name);
    }
}

void OVDeduzovoChartView::draw(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    // From here on the canvas begins at the origin, so the helpers need only its size. The restore
    // at the end takes the shift back for a caller that draws several bars.
    painter.translate(rect.topLeft());
    const QSizeF canvas = rect.size();
    // The order is the stacking: the separators go over the bands, and whatever finishBar() paints
    // goes over both.
    fillBar(painter, canvas, m_content.barDistributionBands());
    drawSeparators(painter, canvas);
    finishBar(painter, canvas);
    if (drawsLabels())
        drawLabels(painter, canvas);
    if (m_drawTotalDeduzovo)
        drawTotal(painter, canvas);
    painter.restore();
}

void OVDeduzovoChartView::drawRect(QPainter& painter) const
{
    draw(painter, rect());
}

void OVDeduzovoChartView::drawSeparators(QPainter& painter, const QSizeF& canvas) const
{
    const QRectF bounds = barBounds(canvas);
    // Positions are shares of the bar's width: 0.5 on a bar 490 wide that starts at 5 puts the
    // line at x = 250.
    for (const qreal position : m_content.separatorPositions(bounds.width(), barCornerRadius()))
        drawVerticalLine(painter, canvas, bounds.x() + position * bounds.width(), bounds.y());
}

void OVDeduzovoChartView::drawLabels(QPainter& painter, const QSizeF& canvas) const
{
    // At least one label is needed, since the goal text below takes its x from the last one.
    const QList<OVDeduzovoChartContent::Label> labels = m_content.labels();
    // With a corner radius of 10, a canvas 600 wide gives a step of 0.18 * 580 = 104.4, so the
    // labels start at 10, 114.4, 218.8 and so on.
    const qreal step = labelSpacing * (canvas.width() - 2 * barCornerRadius());
    QList<QPointF> points;
    QList<QRectF> swatches;
    QRectF swatchArea;
    // The key gathers the shininess and every swatch rectangle, so that a new gloss setting or
    // canvas size does not meet an outdated picture. The swatch colours are left out because they
    // are not part of either cached picture; anything new that those pictures come to depend on
    // belongs in the key.
    QVariantList swatchKey{shininess()};
    for (qsizetype index = 0; index < labels.size(); ++index) {
        points.append(QPointF(barCornerRadius() + index * step, labelRowY));
        swatches.append(
            BottomLeftGeometry::toQt(QRectF(points.last(), QSizeF(swatchSize, swatchSize)), canvas.height()));
        // Uniting with the initial null rectangle yields the swatch itself, so the origin is not
        // drawn into the area.
        swatchArea |= swatches.last();
        swatchKey.append(swatches.last());
    }

    // The swatches stay where they are whatever they show: their shadows, borders and gloss are kept.
    const Shadow shadow = barShadow();
    m_swatchShadows.draw(painter, shadow.reach(swatchArea), swatchKey, [&](QPainter& target) {
        for (const QRectF& swatch : swatches)
            shadow.drawUnder(target, swatch, [&swatch](QPainter& under) { under.fillRect(swatch, Qt::black); });
    });
    // The colours must come between the two pictures: above the shadows, and below the finish,
    // which would otherwise be covered.
    for (qsizetype index = 0; index < labels.size(); ++index)
        painter.fillRect(swatches.at(index), color(labels.at(index).swatch));
    m_swatchFinish.draw(painter, finishReach(swatchArea), swatchKey, [&](QPainter& target) {
        for (const QRectF& swatch : swatches) {
            QPainterPath square;
            square.addRect(swatch);
            finishShape(target, square);
        }
    });

    for (qsizetype index = 0; index < labels.size(); ++index)
        drawLabelTexts(painter, canvas, points.at(index), labels.at(index));
    // Under the last label, the remaining energy's.
    drawText(painter, canvas, QPointF(points.last().x(), 0), m_content.goalText(), systemFont(11), m_titleColor);
}

void OVDeduzovoChartView::drawLabelTexts(QPainter& painter, const QSizeF& canvas, const QPointF& point,
                                         const OVDeduzovoChartContent::Label& label) const
{
    const qreal textX = point.x() + labelTextIndent;
    if (!label.title.isEmpty())
        drawText(painter, canvas, QPointF(textX, point.y() - titleDrop), label.title, systemFont(13, true),
                 m_titleColor);
    // The second subtitle moves up when there is no first one: for a label at 44 it stands at 28
    // alone, and at 14 below a first subtitle.
    qreal subtitleY = point.y() - subtitleDrop;
    if (!label.subtitle1.isEmpty()) {
        // A copy is faded, so m_titleColor keeps its own alpha for the other texts.
        QColor faint = m_titleColor;
        faint.setAlphaF(faintAlpha);
        drawText(painter, canvas, QPointF(textX, subtitleY), label.subtitle1, systemFont(11), faint);
        subtitleY -= subtitleLineHeight;
    }
    if (!label.subtitle2.isEmpty())
        drawText(painter, canvas, QPointF(textX, subtitleY), label.subtitle2, systemFont(11), m_titleColor);
}

void OVDeduzovoChartView::drawTotal(QPainter& painter, const QSizeF& canvas) const
{
    const QFont font = systemFont(12);
    const QFontMetricsF metrics(font);
    const QRectF bounds = barBounds(canvas);
    const QString text = m_content.totalText();
    // Centred on the bar by the height of a line of this font.
    const qreal y = bounds.y() + bounds.height() / 2 - 0.45 * metrics.height();
    qreal x = bounds.right() + totalGap;
    // Shifts the text by the unused part of the column: in a column of 60, a text 45 wide moves 15
    // to the right and ends where one of 60 would. At -1 the text simply starts 20 right of the
    // bar.
    if (m_totalDeduzovoLabelMaxWidth != -1)
        x += m_totalDeduzovoLabelMaxWidth - metrics.horizontalAdvance(text);
    drawText(painter, canvas, QPointF(x, y), text, font, m_titleColor);
}
