#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// The segmented control of the selected date at the top of the main window: the previous day, the date itself
// (which opens the date sheet) and the next day, told apart by their segment numbers.
class OVDaySelectionControl : public QWidget
{
    Q_OBJECT

public:
    enum Segment
    {
        PreviousSegment,
        DateSegment,
        NextSegment,
        SegmentCount
    };

    explicit OVDaySelectionControl(QWidget* parent = nullptr);

    // Null for a number outside the segments.
    QAbstractButton* segment(int segment) const;
    // The label of the date segment.
    QString dateText() const;
    void setDateText(const QString& text);
    void setSegmentEnabled(int segment, bool enabled);

signals:
    void segmentClicked(int segment);

private:
    QButtonGroup* m_segments;
};
