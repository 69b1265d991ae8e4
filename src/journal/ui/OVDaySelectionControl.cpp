/*
 * Builds a borderless row of tool buttons and ties each to its Segment number through the ids of
 * one QButtonGroup. Clicks leave as the single signal segmentClicked carrying that number, and the
 * accessors find their button by the same number through segment(). The control keeps no date of
 * its own: the text of the date button is the state that dateText() reads back.
 */
#include "journal/ui/OVDaySelectionControl.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/Icons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

OVDaySelectionControl::OVDaySelectionControl(QWidget* parent)
    : QWidget(parent)
    , m_segments(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The number is both the group id and the position in the layout, so reordering the enum
    // reorders the buttons; SegmentCount has to stay last.
    for (int number = 0; number < SegmentCount; ++number) {
        auto* button = new QToolButton(this);
        // Reachable with Tab, but a click leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
        m_segments->addButton(button, number);
        layout->addWidget(button);
    }
    // segment() finds a button only once the loop has added it to the group.
    segment(PreviousSegment)->setIcon(Icons::named(QStringLiteral("go-previous")));
    segment(PreviousSegment)->setObjectName(QStringLiteral("previousDaySegment"));
    segment(PreviousSegment)->setToolTip(StringTable::localizedString(QStringLiteral("Previous Day")));
    segment(DateSegment)->setObjectName(QStringLiteral("dateSegment"));
    segment(NextSegment)->setIcon(Icons::named(QStringLiteral("go-next")));
    segment(NextSegment)->setObjectName(QStringLiteral("nextDaySegment"));
    segment(NextSegment)->setToolTip(StringTable::localizedString(QStringLiteral("Next Day")));
    connect(m_segments, &QButtonGroup::idClicked, this, &OVDaySelectionControl::segmentClicked);
}

QAbstractButton* OVDaySelectionControl::segment(int segment) const
{
    return m_segments->button(segment);
}

QString OVDaySelectionControl::dateText() const
{
    return segment(DateSegment)->text();
}

void OVDaySelectionControl::setDateText(const QString& text)
{
    segment(DateSegment)->setText(text);
}

void OVDaySelectionControl::setSegmentEnabled(int number, bool enabled)
{
    // The group returns null for an unknown id, so such a number is ignored.
    if (QAbstractButton* button = segment(number))
        button->setEnabled(enabled);
}
