#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A row of segments of which one is chosen, like the segmented controls of toolbars: each segment a checkable
// button with its title, the first chosen at the start. A click announces the segment; choosing one from code
// does not.
class SegmentedChoice : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedChoice(const QStringList& titles, QWidget* parent = nullptr);

    int segmentCount() const;
    // Null for a number outside the segments.
    QAbstractButton* segment(int index) const;
    void setSelectedSegment(int index);

signals:
    void segmentClicked(int index);

private:
    QButtonGroup* m_segments;
};
