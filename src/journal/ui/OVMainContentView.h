#pragma once

#include <QWidget>

// The main window's diet page: the journal between a light band along the top, over which the food actions
// sit, and a blue-grey band along the bottom, where the day's energy bar and gauge sit. A click on an empty area
// of the page asks for the journal's selection to be cleared.
class OVMainContentView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int topBandHeight = 34;
    static constexpr int bottomBandHeight = 120;

    explicit OVMainContentView(QWidget* parent = nullptr);

signals:
    void emptyAreaClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
