/*
 * Assembles the date sheet from the week strip, the ruler and three buttons, and makes them
 * reachable through accessors. It connects none of their signals, so what they do is decided by
 * the code that uses the sheet. The content view carries the background and is the parent of the
 * controls; the dialog holds that view alone.
 */
#include "journal/ui/OVDateSheet.h"

#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVColouredBGView.h"
#include "journal/ui/OVRulerView.h"
#include "journal/ui/OVTextButton.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/StringTable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int sheetMargin = 12;
constexpr qreal buttonFontSize = 14;

OVTextButton* makeButton(const char* titleKey, const char* objectName, QWidget* parent)
{
    auto* button = new OVTextButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(StringTable::localizedString(QString::fromLatin1(titleKey)));
    button->setFontSize(buttonFontSize);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return would then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, so the content view must stay
// declared before the widgets that take it as parent.
OVDateSheet::OVDateSheet(QWidget* mainWindow)
    : QDialog(mainWindow)
    , m_contentView(new OVColouredBGView(this))
    , m_calendarView(new OVCalendarView(m_contentView))
    , m_dateRuler(new OVRulerView(m_contentView))
    , m_cancelButton(makeButton("Cancel", "cancelButton", m_contentView))
    , m_todayButton(makeButton("Today", "todayButton", m_contentView))
    , m_selectDateButton(makeButton("Select Date", "selectDateButton", m_contentView))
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
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    buttons->addWidget(m_todayButton);
    buttons->addStretch();
    buttons->addWidget(m_selectDateButton);
    content->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // Without margins the dark background reaches the edges of the dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentView);
    // Ties the dialog to its size hint, so it follows its content and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
