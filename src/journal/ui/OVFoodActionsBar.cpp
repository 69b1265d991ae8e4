/*
 * Builds a row of icon buttons from a constant table and reports their clicks as one signal,
 * segmentClicked, with the tag of the button. The tag is at once the index in the table and the id
 * in the QButtonGroup, and the other methods look buttons up by it. What an action does, and when
 * it is enabled, is left to the users of the bar.
 */
#include "journal/ui/OVFoodActionsBar.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/Icons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

#include <array>

namespace {

// An icon name and the string table key of its tool tip.
struct Segment
{
    const char* icon;
    const char* toolTip;
};

// In tag order.
constexpr std::array<Segment, OVFoodActionsBar::SegmentCount> segments{{
    {"list-add", "OV_FoodAction_NewFood"},
    {"document-edit", "OV_FoodAction_EditFood"},
    {"orvella-food-from-selection", "OV_FoodAction_MakeFoodFromSelection"},
    {"list-remove", "OV_FoodAction_DeleteFood"},
    {"edit-copy", "OV_FoodAction_DuplicateFood"},
}};

} // namespace

OVFoodActionsBar::OVFoodActionsBar(QWidget* parent)
    : QWidget(parent)
    , m_segments(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A new tag needs a table row at the same position, or a button would get another action's
    // icon and text.
    for (int tag = 0; tag < SegmentCount; ++tag) {
        auto* button = new QToolButton(this);
        button->setIcon(Icons::named(QString::fromLatin1(segments.at(tag).icon)));
        button->setToolTip(StringTable::localizedString(QString::fromLatin1(segments.at(tag).toolTip)));
        // The buttons show no text, so screen readers are given the tool tip.
        button->setAccessibleName(button->toolTip());
        m_segments->addButton(button, tag);
        layout->addWidget(button);
    }
    connect(m_segments, &QButtonGroup::idClicked, this, &OVFoodActionsBar::segmentClicked);
}

QAbstractButton* OVFoodActionsBar::segment(int tag) const
{
    return m_segments->button(tag);
}

void OVFoodActionsBar::setSegmentEnabled(int tag, bool enabled)
{
    if (QAbstractButton* button = segment(tag))
        button->setEnabled(enabled);
}

bool OVFoodActionsBar::isSegmentEnabled(int tag) const
{
    const QAbstractButton* button = segment(tag);
    // An unknown tag counts as disabled. Qt also reports a button as disabled while its parent is.
    return button && button->isEnabled();
}
