#pragma once

#include "platform/ui/SvgImage.h"

#include <QWidget>

// A drawn button that shows one of two images, the default one for state 0 and the alternate one for state 1, at
// their natural size and centred, on the dark panels of the week strip and the weight sheet. As a toggle it
// switches between the states, as a radio button it switches on (its owner switches the other one of the pair
// off), as a push button it only acts.
//
// A push button acts as soon as it is pressed, wherever the mouse is released. The others follow the mouse until
// it is released: while it is held inside they show the state a release will give, and only a release inside
// changes the state and sends the action, both together; released outside, the state stays and nothing is sent.
class OVImageButton : public QWidget
{
    Q_OBJECT

public:
    enum Style
    {
        OVImageButtonToggleStyle = 1,
        OVImageButtonRadioStyle = 2,
        OVImageButtonPushStyle = 3,
    };

    explicit OVImageButton(QWidget* parent = nullptr);

    SvgImage defaultImage() const { return m_defaultImage; }
    void setDefaultImage(SvgImage image);
    SvgImage altImage() const { return m_altImage; }
    void setAltImage(SvgImage image);
    int state() const { return m_state; }
    // Redraws.
    void setState(int state);
    // The original's `style` (QWidget::style is the widget style): one of Style; another value (0 at creation)
    // only sends the action on a release inside.
    int buttonStyle() const { return m_style; }
    void setButtonStyle(int style);

    // The state drawn now: while the mouse is held inside, the one a release will give; else the state.
    int displayedState() const;

    QSize sizeHint() const override;

signals:
    // The action: at the press for a push button, at a release inside for the others (after the state changed).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The state a release inside gives.
    int stateAfterClick() const;

    SvgImage m_defaultImage;
    SvgImage m_altImage;
    int m_state = 0;
    int m_style = 0;
    bool m_tracking = false;
    bool m_mouseInside = false;
};
