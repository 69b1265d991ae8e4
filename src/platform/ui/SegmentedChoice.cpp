/*
 * Puts one checkable button per title in an exclusive group, whose click signal is passed on as
 * segmentClicked with the button's id.
 */
#include "platform/ui/SegmentedChoice.h"

#include "platform/ui/ControlTitle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

SegmentedChoice::SegmentedChoice(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , m_segments(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype index = 0; index < titles.size(); ++index) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setText(ControlTitle::fromText(titles[index]));
        // The id is the title's index, which is what segment and segmentClicked rely on.
        m_segments->addButton(button, int(index));
        layout->addWidget(button);
    }
    if (!titles.isEmpty())
        m_segments->button(0)->setChecked(true);
    connect(m_segments, &QButtonGroup::idClicked, this, &SegmentedChoice::segmentClicked);
}

int SegmentedChoice::segmentCount() const
{
    return int(m_segments->buttons().size());
}

QAbstractButton* SegmentedChoice::segment(int index) const
{
    return m_segments->button(index);
}

void SegmentedChoice::setSelectedSegment(int index)
{
    // An index without a button leaves the choice unchanged. setChecked does not make the group
    // emit idClicked, so no click is announced.
    if (QAbstractButton* button = segment(index))
        button->setChecked(true);
}
