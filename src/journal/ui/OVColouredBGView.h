#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// A view that fills itself with a background colour, when it has one, under its content: the base of the date
// display and of the dark panels (the date sheet, the weight sheet).
class OVColouredBGView : public QWidget
{
    Q_OBJECT

public:
    explicit OVColouredBGView(QWidget* parent = nullptr);

    std::optional<QColor> bgColor() const { return m_bgColor; }
    // Redraws; std::nullopt draws no background.
    void setBgColor(std::optional<QColor> color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_bgColor;
};
