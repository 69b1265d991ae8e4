#include "journal/ui/OVDateSheet.h"

#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVColouredBGView.h"
#include "journal/ui/OVRulerView.h"
#include "platform/drawing/NamedColors.h"

#include <QVBoxLayout>

namespace {

constexpr int sheetMargin = 12;

} // namespace

OVDateSheet::OVDateSheet(QWidget* mainWindow)
    : QDialog(mainWindow)
    , m_contentView(new OVColouredBGView(this))
    , m_calendarView(new OVCalendarView(m_contentView))
    , m_dateRuler(new OVRulerView(m_contentView))
{
    setObjectName(QStringLiteral("dateSheet"));
    setWindowModality(Qt::WindowModal);
    m_contentView->setObjectName(QStringLiteral("dateSheetContentView"));
    m_calendarView->setObjectName(QStringLiteral("calendarView"));
    m_dateRuler->setObjectName(QStringLiteral("dateRuler"));
    m_contentView->setBgColor(NamedColors::white(0.12));

    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(sheetMargin, sheetMargin, sheetMargin, sheetMargin);
    content->setSpacing(sheetMargin);
    content->addWidget(m_calendarView);
    content->addWidget(m_dateRuler);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentView);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
