/*
 * Tracks a press until its release and repaints as the mouse crosses the edge. Painting goes
 * through displayedState() and the release commits stateAfterClick(), so the image previewed while
 * the mouse is held inside matches the state it will set.
 */
#include "journal/ui/OVImageButton.h"

#include <QMouseEvent>
#include <QPainter>

OVImageButton::OVImageButton(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void OVImageButton::setDefaultImage(SvgImage image)
{
    m_defaultImage = std::move(image);
    // Only the default image feeds sizeHint(), so the alternate image's setter needs no new
    // layout.
    updateGeometry();
    update();
}

void OVImageButton::setAltImage(SvgImage image)
{
    m_altImage = std::move(image);
    update();
}

void OVImageButton::setState(int state)
{
    m_state = state;
    update();
}

void OVImageButton::setButtonStyle(int style)
{
    // No repaint is requested: the style affects the drawing only while a press is tracked.
    m_style = style;
}

int OVImageButton::stateAfterClick() const
{
    switch (m_style) {
    case OVImageButtonToggleStyle:
        // Expects 0 or 1, which swap; a state of 2 would give -1.
        return 1 - m_state;
    case OVImageButtonRadioStyle:
        return 1;
    default:
        return m_state;
    }
}

int OVImageButton::displayedState() const
{
    return m_tracking && m_mouseInside ? stateAfterClick() : m_state;
}

QSize OVImageButton::sizeHint() const
{
    return m_defaultImage.size().toSize().expandedTo(QSize(1, 1));
}

void OVImageButton::paintEvent(QPaintEvent*)
{
    const SvgImage& image = displayedState() == 1 ? m_altImage : m_defaultImage;
    if (image.isNull())
        return;
    // Centred by the default image's size, each image at its own.
    const QSizeF centring = m_defaultImage.isNull() ? image.size() : m_defaultImage.size();
    // With a 40 wide widget and a 20 wide default image, both images start at x = 10, even a 16
    // wide alternate one, so they share their top left corner.
    const QPointF origin((width() - centring.width()) / 2, (height() - centring.height()) / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
    image.draw(painter, QRectF(origin, image.size()));
}

void OVImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (m_style == OVImageButtonPushStyle) {
        emit clicked();
        return;
    }
    m_tracking = true;
    m_mouseInside = true;
    update();
}

void OVImageButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_mouseInside) {
        m_mouseInside = inside;
        update();
    }
}

void OVImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int newState = stateAfterClick();
    // Tracking ends before clicked() is sent, so a slot asking for displayedState() gets the
    // committed state.
    m_tracking = false;
    m_mouseInside = false;
    if (rect().contains(event->position().toPoint())) {
        m_state = newState;
        emit clicked();
    }
    update();
}
