/*
 * Tracks which segments are on offer and hides the whole control when fewer than two remain. A
 * mode is also the index of its segment and of its flag, so the titles passed to the base class
 * must stay in the order of the Mode values.
 */
#include "journal/ui/OVModeControl.h"

#include "platform/foundation/StringTable.h"

#include <QAbstractButton>

OVModeControl::OVModeControl(QWidget* parent)
    : SegmentedChoice({StringTable::localizedString(QStringLiteral("OV_Mode_Diet")),
                       StringTable::localizedString(QStringLiteral("OV_Mode_Report")),
                       StringTable::localizedString(QStringLiteral("OV_Mode_WeightReport"))},
                      parent)
{}

void OVModeControl::setModeAvailable(int mode, bool available)
{
    // ModeCount itself is refused too, as it would index past m_available.
    if (mode < 0 || mode >= ModeCount)
        return;
    m_available[mode] = available;
    segment(mode)->setVisible(available);
    updateVisibility();
}

bool OVModeControl::isModeAvailable(int mode) const
{
    return mode >= 0 && mode < ModeCount && m_available[mode];
}

void OVModeControl::updateVisibility()
{
    int available = 0;
    for (const bool modeAvailable : m_available)
        available += modeAvailable ? 1 : 0;
    // A control without a window yet would show as a window of its own.
    if (parentWidget())
        setVisible(available > 1);
}
