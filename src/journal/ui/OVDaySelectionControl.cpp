#include "journal/ui/OVDaySelectionControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {

// The arrows are the week strip's drawings.
QIcon arrowIcon(const char* name)
{
    return QIcon(QStringLiteral(":/images/%1.svg").arg(QLatin1String(name)));
}

} // namespace

OVDaySelectionControl::OVDaySelectionControl(QWidget* parent)
    : QWidget(parent)
    , m_segments(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int number = 0; number < SegmentCount; ++number) {
        auto* button = new QToolButton(this);
        button->setFocusPolicy(Qt::TabFocus);
        m_segments->addButton(button, number);
        layout->addWidget(button);
    }
    segment(PreviousSegment)->setIcon(arrowIcon("arrow_left"));
    segment(PreviousSegment)->setObjectName(QStringLiteral("previousDaySegment"));
    segment(DateSegment)->setObjectName(QStringLiteral("dateSegment"));
    segment(NextSegment)->setIcon(arrowIcon("arrow_right"));
    segment(NextSegment)->setObjectName(QStringLiteral("nextDaySegment"));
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
    if (QAbstractButton* button = segment(number))
        button->setEnabled(enabled);
}
