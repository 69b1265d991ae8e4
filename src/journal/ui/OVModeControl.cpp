#include "journal/ui/OVModeControl.h"

#include "platform/ui/ControlTitle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

OVModeControl::OVModeControl(QWidget* parent)
    : QWidget(parent)
    , m_segments(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    static const char* const titleKeys[ModeCount] = {"OV_Mode_Diet", "OV_Mode_Report", "OV_Mode_WeightReport"};
    for (int mode = 0; mode < ModeCount; ++mode) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setText(ControlTitle::localized(QString::fromLatin1(titleKeys[mode])));
        m_segments->addButton(button, mode);
        layout->addWidget(button);
    }
    m_segments->button(DietMode)->setChecked(true);
    connect(m_segments, &QButtonGroup::idClicked, this, &OVModeControl::modeClicked);
}

QAbstractButton* OVModeControl::segment(int mode) const
{
    return m_segments->button(mode);
}

void OVModeControl::setModeAvailable(int mode, bool available)
{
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

void OVModeControl::setSelectedMode(int mode)
{
    if (QAbstractButton* button = segment(mode))
        button->setChecked(true);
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
