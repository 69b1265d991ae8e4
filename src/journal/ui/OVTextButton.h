#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>

// A push button that draws only its caption, in bold, centred, without bezel or background: white, and grey while
// the mouse is held down on it. It sends its action (clicked) when the mouse is released inside, as any push
// button.
class OVTextButton : public QPushButton
{
    Q_OBJECT

public:
    explicit OVTextButton(QWidget* parent = nullptr);

    // The caption is the button's text (text(), setText()).
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);
    QColor defaultTextColor() const { return m_defaultTextColor; }
    void setDefaultTextColor(const QColor& color);
    QColor altTextColor() const { return m_altTextColor; }
    void setAltTextColor(const QColor& color);
    // True from the press until the release, wherever the mouse is.
    bool isClicked() const { return m_clicked; }

    // The original's attributed string: the text in the bold system font of the font size, in the alternate
    // colour while clicked, else in the default one.
    QFont textFont() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal m_fontSize = 16;
    QColor m_defaultTextColor;
    QColor m_altTextColor;
    bool m_clicked = false;
};
