/*
 * Draws one day cell of a calendar as a coloured, framed box with a two-digit day number, and
 * turns left-button input into signals that carry the cell itself. The setters only store a value
 * and schedule a repaint; the colours are worked out while painting. A press sets a flag that the
 * painting shows as a gradient, and the release clears it and decides whether a click is reported.
 */
#include "journal/ui/OVCalendarDayView.h"

#include "journal/OVCalendarWeek.h"
#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/Shadow.h"
#include "platform/drawing/SystemFont.h"

#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace {

constexpr qreal dayFontSize = 22;
const QSize preferredSize(44, 36);

} // namespace

// The dereference relies on CurrentDate having a colour in backgroundColorForState(); this gives
// the first paint a fill even when the state has none.
OVCalendarDayView::OVCalendarDayView(QWidget* parent)
    : QWidget(parent)
    , m_currentBgColor(*backgroundColorForState(OVCalendarWeek::CurrentDate))
{
    setFocusPolicy(Qt::NoFocus);
}

void OVCalendarDayView::setDayOfMonth(int day)
{
    m_dayOfMonth = day;
    update();
}

void OVCalendarDayView::setState(int state)
{
    m_state = state;
    update();
}

void OVCalendarDayView::setDifferentMonth(bool different)
{
    m_differentMonth = different;
    update();
}

// A state without a colour of its own yields nullopt, which paintEvent() takes as "keep the colour
// painted last".
std::optional<QColor> OVCalendarDayView::backgroundColorForState(int state)
{
    switch (state) {
    case OVCalendarWeek::CurrentDate:
        return NamedColors::rgb(0.5, 0.6, 0.75);
    case OVCalendarWeek::Today:
    case OVCalendarWeek::HasData:
    case OVCalendarWeek::NoProvider:
        return NamedColors::lightGray();
    case OVCalendarWeek::HasNoData:
        return NamedColors::rgb(1, 0, 0);
    default:
        return std::nullopt;
    }
}

QString OVCalendarDayView::dayText(int dayOfMonth)
{
    // Pads to two digits in base ten, so 7 becomes "07" and 12 stays "12".
    return QStringLiteral("%1").arg(dayOfMonth, 2, 10, QLatin1Char('0'));
}

QSize OVCalendarDayView::sizeHint() const
{
    return preferredSize;
}

void OVCalendarDayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());

    if (const std::optional<QColor> color = backgroundColorForState(m_state))
        m_currentBgColor = *color;
    painter.fillRect(bounds, m_currentBgColor);
    if (m_clicked) {
        // Pressed: from light grey at the top edge down to the state's colour.
        AngledGradient({{0, NamedColors::lightGray()},
                        {0.2, NamedColors::white(0.45)},
                        {0.35, NamedColors::white(0.45)},
                        {1, m_currentBgColor}},
                       -90)
            .fill(painter, bounds);
    }
    // The original's frame (0, 0, width - 1, height - 1), on whole pixels.
    painter.setPen(QPen(NamedColors::darkGray(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel pen on the outermost pixels: a 44 by 36 cell gets
    // a frame from 0.5 to 43.5 across and 0.5 to 35.5 down.
    painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));

    const QFont font = SystemFont::bold(dayFontSize);
    const QString text = dayText(m_dayOfMonth);
    const QColor textColor = m_differentMonth ? NamedColors::white(0.4) : NamedColors::white(0.2);
    // The shadow's painter is one of its own: the drawing sets everything it uses.
    Shadow(QPointF(0.4, -1.2), 0, NamedColors::white(0.78)).draw(painter, bounds, [&](QPainter& target) {
        target.setFont(font);
        target.setPen(textColor);
        target.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text);
    });
}

void OVCalendarDayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_clicked = true;
    update();
    event->accept();
}

void OVCalendarDayView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_clicked) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_clicked = false;
    update();
    // The widget that took the press also gets the release outside its bounds, so dragging off the
    // cell before letting go cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked(this);
}

// Qt sends this in place of the second press, so m_clicked stays false and the release that
// follows emits nothing: a double-click gives clicked once, then doubleClicked.
void OVCalendarDayView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    emit doubleClicked(this);
}
