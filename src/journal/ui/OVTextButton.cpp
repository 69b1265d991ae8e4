/*
 * Implements a push button that takes over painting and sizing but leaves click handling to
 * QPushButton. Mouse events set and clear a pressed flag, the flag chooses the text colour, and
 * the size follows from the caption's font.
 */
#include "journal/ui/OVTextButton.h"

#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Room around the caption, so that the press area is a little larger than the text.
constexpr int captionMargin = 4;

} // namespace

OVTextButton::OVTextButton(QWidget* parent)
    : QPushButton(parent)
    , m_defaultTextColor(NamedColors::white(1))
    , m_altTextColor(NamedColors::rgb(0.572, 0.572, 0.572))
{
    setFlat(true);
    // Inside a dialog, a push button is auto-default unless told otherwise and could then be
    // triggered by Return.
    setAutoDefault(false);
}

void OVTextButton::setFontSize(qreal size)
{
    m_fontSize = size;
    // The size hint is computed from the font, so layouts have to ask for it again.
    updateGeometry();
    update();
}

void OVTextButton::setDefaultTextColor(const QColor& color)
{
    m_defaultTextColor = color;
    update();
}

void OVTextButton::setAltTextColor(const QColor& color)
{
    m_altTextColor = color;
    update();
}

QFont OVTextButton::textFont() const
{
    return SystemFont::bold(m_fontSize);
}

QColor OVTextButton::textColor() const
{
    return m_clicked ? m_altTextColor : m_defaultTextColor;
}

QSize OVTextButton::sizeHint() const
{
    // Rounded up so that no part of a glyph is lost: a caption of 40.3 by 19.2 gives 41 by 20, and
    // with the margins 49 by 28.
    const QSizeF caption = QFontMetricsF(textFont()).size(Qt::TextSingleLine, text());
    return QSize(int(std::ceil(caption.width())), int(std::ceil(caption.height()))) +
           QSize(2 * captionMargin, 2 * captionMargin);
}

void OVTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void OVTextButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_clicked = true;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void OVTextButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class emits clicked from here, so slots connected directly still see isClicked() as
    // true.
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_clicked) {
        m_clicked = false;
        update();
    }
}
