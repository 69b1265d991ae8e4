#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// The segmented control of the food actions below the journal: one button per action, told apart by its tag.
class OVFoodActionsBar : public QWidget
{
    Q_OBJECT

public:
    enum Tag
    {
        NewFood,
        EditConsumedFood,
        MakeFoodFromSelection,
        DeleteFood,
        DuplicateFood,
        SegmentCount
    };

    explicit OVFoodActionsBar(QWidget* parent = nullptr);

    // Null for a tag outside the segments.
    QAbstractButton* segment(int tag) const;
    void setSegmentEnabled(int tag, bool enabled);
    bool isSegmentEnabled(int tag) const;

signals:
    void segmentClicked(int tag);

private:
    QButtonGroup* m_segments;
};
