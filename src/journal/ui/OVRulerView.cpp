/*
 * Shows a scale that slides under a fixed cursor in the middle, and turns drags and wheel turns
 * into a new value. Both inputs go through setValueWithDelta, which stops at the lock, and then
 * setValue, which clamps, signals and repaints. Painting and the conversions between positions and
 * values use a geometry built afresh from the current fields, so they agree. The lock works only
 * while locking is enabled, and a change of value ends both.
 */
#include "journal/ui/OVRulerView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/Shadow.h"
#include "platform/drawing/SystemFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr qreal marginLineWidth = 2.5;
// The ticks hang from this far below the top edge.
constexpr qreal tickTop = 7;
// Also places the lock image, which sits inside the cursor's left edge.
constexpr qreal cursorWidth = 50;
constexpr qreal cursorLineWidth = 0.5;
// A wheel's notch (15 degrees) moves the scale by 15 points.
constexpr qreal pointsPerWheelDegree = 1;

QColor cursorColor()
{
    return NamedColors::rgb(0.24, 0.65, 0.86);
}

} // namespace

OVRulerView::OVRulerView(QWidget* parent)
    : QWidget(parent)
    , m_lockImage(SvgImage::named(QStringLiteral("lock_locked")))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OVRulerView::setValue(float value)
{
    // Without this check a NaN would jump to the maximum, since every comparison with it is false
    // and std::min would return m_maxValue.
    if (std::isnan(value))
        return;
    // The minimum is applied last, so it wins if the bounds are crossed.
    const float clamped = std::max(m_minValue, std::min(m_maxValue, value));
    // Setting the value already held emits nothing and leaves the lock as it is.
    if (clamped == m_value)
        return;
    m_value = clamped;
    emit valueChanged(m_value);
    update();
    // Cleared after the signal, so a slot called directly still sees the old lock state. Code that
    // wants a lock on a new value must call setLockingEnabled and setLocked after setValue.
    m_locked = false;
    m_lockingEnabled = false;
}

void OVRulerView::setMinValue(float value)
{
    // The value held now is not clamped again; the new bound counts from the next setValue on.
    m_minValue = value;
    update();
}

void OVRulerView::setMaxValue(float value)
{
    m_maxValue = value;
    update();
}

void OVRulerView::setStep(int step)
{
    m_step = step;
    update();
}

void OVRulerView::setNumberOfSegments(int number)
{
    m_numberOfSegments = number;
    // The step width is derived from the number of segments and has no setter of its own here, so
    // both change together.
    m_stepWidth = OVRulerGeometry::stepWidthForSegments(number);
    update();
}

void OVRulerView::setIntermediateSubsegmentsNumber(int number)
{
    m_intermediateSubsegments = number;
    update();
}

void OVRulerView::setLocked(bool locked)
{
    m_locked = locked;
    update();
}

void OVRulerView::setLockingEnabled(bool enabled)
{
    // Leaves m_locked alone: a lock set earlier takes effect again when locking is enabled.
    m_lockingEnabled = enabled;
    update();
}

OVRulerGeometry OVRulerView::rulerGeometry() const
{
    OVRulerGeometry geometry;
    geometry.width = width();
    geometry.height = height();
    geometry.value = m_value;
    geometry.step = m_step;
    geometry.stepWidth = m_stepWidth;
    geometry.intermediateSubsegments = m_intermediateSubsegments;
    return geometry;
}

float OVRulerView::getValueAtX(double x) const
{
    return float(rulerGeometry().valueAtX(x));
}

double OVRulerView::getXForValue(float value) const
{
    return rulerGeometry().xForValue(value);
}

void OVRulerView::setValueWithDelta(double delta)
{
    // Holds back only drags and the wheel. A call of setValue from code still changes the value
    // and ends the lock.
    if (m_lockingEnabled && m_locked)
        return;
    setValue(float(rulerGeometry().valueAfterDelta(delta)));
}

// Drawing, in the original's order. Positions are given as on a y-up view and mapped.

void OVRulerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The gradient is translucent, so the margin lines painted before it show through. The cursor
    // tints the scale beneath it, and the lock comes last to stay on top.
    drawHorizontalMargins(painter);
    drawBackgroundGradient(painter);
    drawScale(painter, rulerGeometry());
    drawGlassCursor(painter);
    drawLockImage(painter);
}

void OVRulerView::drawHorizontalMargins(QPainter& painter) const
{
    const qreal h = height();
    painter.setPen(QPen(NamedColors::darkGray(), marginLineWidth, Qt::SolidLine, Qt::FlatCap));
    // A stroke is centred on its line, so half its width keeps it inside the view: at 1.25 it
    // covers 0 to 2.5 from the edge.
    for (const qreal y : {marginLineWidth / 2, h - marginLineWidth / 2}) {
        const QPointF from = BottomLeftGeometry::toQt(QPointF(0, y), h);
        painter.drawLine(from, QPointF(width(), from.y()));
    }
}

void OVRulerView::drawBackgroundGradient(QPainter& painter) const
{
    // Over the whole view: a partial redraw draws the same pixels as a full one.
    const AngledGradient gradient({{0, NamedColors::white(0.2, 0.7)},
                                   {0.25, NamedColors::white(0.7, 0.7)},
                                   {0.5, NamedColors::white(1.0, 0.93)},
                                   {0.75, NamedColors::white(0.7, 0.5)},
                                   {1, NamedColors::white(0.2, 0.7)}},
                                  0);
    gradient.fill(painter, QRectF(rect()));
}

void OVRulerView::drawScale(QPainter& painter, const OVRulerGeometry& geometry) const
{
    const qreal h = height();
    // Labels are placed by the large tick's length whatever the kind of their tick, so they share
    // one line. With a height of 60 and a large tick of 20, the tick ends 27 below the top edge
    // and the label starts there.
    const qreal largeLength = geometry.largeTickLength();
    const QFont labelFont = SystemFont::bold(geometry.fontSize());
    const QFontMetricsF metrics(labelFont);
    painter.setFont(labelFont);
    for (const OVRulerGeometry::Tick& tick : geometry.ticks()) {
        const qreal tickWidth = geometry.tickWidth(tick.kind);
        const qreal lineX = tick.x - tickWidth / 2;
        painter.setPen(QPen(NamedColors::darkGray(), tickWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(BottomLeftGeometry::toQt(QPointF(lineX, h - tickTop), h),
                         BottomLeftGeometry::toQt(QPointF(lineX, h - tickTop - geometry.tickLength(tick.kind)), h));
        if (tick.label.isEmpty())
            continue;
        // Centred on the tick, its top at h - 7 - the large tick's length.
        const QSizeF size = metrics.size(Qt::TextSingleLine, tick.label);
        const QRectF label = BottomLeftGeometry::toQt(
            QRectF(tick.x - size.width() / 2, h - tickTop - largeLength - size.height(), size.width(), size.height()),
            h);
        painter.setPen(NamedColors::black());
        painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, tick.label);
    }
}

void OVRulerView::drawGlassCursor(QPainter& painter) const
{
    const qreal w = width();
    const QRectF band(w / 2 - cursorWidth / 2, 0, cursorWidth, height());
    // The low opacity is for the two fills only; the outline below is drawn after it is restored.
    painter.save();
    painter.setOpacity(0.17);
    painter.fillRect(band, cursorColor());
    // A second tint over the right half makes it stronger and bluer than the left.
    painter.fillRect(QRectF(w / 2, 0, cursorWidth / 2, height()), NamedColors::rgb(0.24, 0.65, 1.0));
    painter.restore();
    // The platform's default shadow colour: black at a third.
    const Shadow shadow(QPointF(2, 0), 3, NamedColors::white(0, 1.0 / 3));
    // The area is one point larger than the band on each side because the outline straddles the
    // band's edge.
    shadow.draw(painter, band.adjusted(-1, -1, 1, 1), [&band](QPainter& target) {
        target.setPen(QPen(cursorColor(), cursorLineWidth));
        target.setBrush(Qt::NoBrush);
        target.drawRect(band);
    });
}

void OVRulerView::drawLockImage(QPainter& painter) const
{
    if (!m_lockingEnabled || !m_locked || m_lockImage.isNull())
        return;
    const qreal w = width();
    const qreal h = height();
    // Grows with the view, separately in each direction: at the normal size the image is 1.5 times
    // as wide and 1.25 times as high as its own size.
    const QSizeF size(m_lockImage.size().width() * 1.5 * w / OVRulerGeometry::normalWidth,
                      m_lockImage.size().height() * 1.25 * h / OVRulerGeometry::normalHeight);
    m_lockImage.draw(painter, BottomLeftGeometry::toQt(QRectF(QPointF((w - cursorWidth) / 2 + 2, 4), size), h));
}

// Input.

void OVRulerView::mousePressEvent(QMouseEvent* event)
{
    m_clickedXValue = event->position().x();
    event->accept();
}

void OVRulerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a pair (click count 2).
    m_clickedXValue = event->position().x();
    // While locking is disabled a double click changes nothing. As a change of value disables it,
    // it must be enabled again before the new value can be locked.
    if (m_lockingEnabled) {
        m_locked = !m_locked;
        update();
    }
    event->accept();
}

void OVRulerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const double x = event->position().x();
    const double delta = x - m_clickedXValue;
    // Moved along with each event, so each delta is the distance since the last one: a drag from
    // 100 over 110 to 120 gives 10 and 10, not 10 and 20. It moves while locked too, so unlocking
    // causes no jump.
    m_clickedXValue = x;
    setValueWithDelta(delta);
}

void OVRulerView::wheelEvent(QWheelEvent* event)
{
    // The horizontal distance, as the original reads it; a vertical wheel turned with Shift, which the original's
    // platform delivers as horizontal, counts as one.
    QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                  : QPointF(event->angleDelta()) / 8 * pointsPerWheelDegree;
    // One notch with Shift, an angle delta of (0, 120), is 15 degrees and becomes a horizontal
    // distance of 15.
    if (delta.x() == 0 && (event->modifiers() & Qt::ShiftModifier))
        delta = QPointF(delta.y(), 0);
    if (delta.x() == 0) {
        // Ignored so that a plain vertical turn reaches the parent, such as a scroll area around
        // the ruler.
        event->ignore();
        return;
    }
    setValueWithDelta(delta.x());
    event->accept();
}
