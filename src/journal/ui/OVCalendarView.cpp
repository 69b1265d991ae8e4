/*
 * Builds the week strip and keeps two dates in step, the current date and the first day of the
 * week shown. Clicks on the arrows and on the days end in setCurrentDate, which derives the start
 * date, refills the title and the columns through reloadCalendar and then emits the change. The
 * labels and day views are created once, in position order, and refilled afterwards, so a list
 * index, a day view's tag and an offset in days from the start date are the same number.
 */
#include "journal/ui/OVCalendarView.h"

#include "journal/OVCalendarWeek.h"
#include "journal/ui/OVCalendarDayView.h"
#include "journal/ui/OVImageButton.h"
#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr qreal monthFontSize = 13;
constexpr qreal weekdayFontSize = 11;

QLabel* makeLabel(qreal fontSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(bold ? SystemFont::bold(fontSize) : SystemFont::regular(fontSize));
    QPalette palette = label->palette();
    // Dark grey text, to stand out against the light gradient that paintEvent draws.
    palette.setColor(QPalette::WindowText, NamedColors::white(0.2));
    label->setPalette(palette);
    return label;
}

OVImageButton* makeArrow(const QString& imageName, QWidget* parent)
{
    auto* arrow = new OVImageButton(parent);
    const SvgImage image = SvgImage::named(imageName);
    // Both images are the same, so the arrow's picture stays the same whichever of the two the
    // button draws.
    arrow->setDefaultImage(image);
    arrow->setAltImage(image);
    arrow->setButtonStyle(OVImageButton::OVImageButtonPushStyle);
    return arrow;
}

} // namespace

OVCalendarView::OVCalendarView(QWidget* parent)
    : QWidget(parent)
    , m_monthLabel(makeLabel(monthFontSize, true, this))
    , m_leftButton(makeArrow(QStringLiteral("arrow_left"), this))
    , m_rightButton(makeArrow(QStringLiteral("arrow_right"), this))
{
    setFocusPolicy(Qt::NoFocus);
    m_monthLabel->setObjectName(QStringLiteral("monthLabel"));
    m_leftButton->setObjectName(QStringLiteral("leftButton"));
    m_rightButton->setObjectName(QStringLiteral("rightButton"));
    connect(m_leftButton, &OVImageButton::clicked, this, &OVCalendarView::selectPreviousWeek);
    connect(m_rightButton, &OVImageButton::clicked, this, &OVCalendarView::selectNextWeek);

    // The title over the days, each weekday over its day, an arrow on either side of the days.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(2);
    // The title spans the day columns 1 to 7; columns 0 and 8 hold the arrows.
    layout->addWidget(m_monthLabel, 0, 1, 1, OVCalendarWeek::daysPerWeek);
    layout->addWidget(m_leftButton, 2, 0);
    for (int position = 0; position < OVCalendarWeek::daysPerWeek; ++position) {
        QLabel* label = makeLabel(weekdayFontSize, false, this);
        label->setObjectName(QStringLiteral("dayLabel%1").arg(position));
        auto* day = new OVCalendarDayView(this);
        day->setObjectName(QStringLiteral("dayView%1").arg(position));
        // selectDayOfWeek adds this tag to the start date, so it must stay equal to the column's
        // position.
        day->setTag(position);
        connect(day, &OVCalendarDayView::clicked, this, &OVCalendarView::selectDayOfWeek);
        connect(day, &OVCalendarDayView::doubleClicked, this, &OVCalendarView::dayDoubleClicked);
        layout->addWidget(label, 1, position + 1);
        layout->addWidget(day, 2, position + 1);
        m_labels.append(label);
        m_buttons.append(day);
    }
    layout->addWidget(m_rightButton, 2, OVCalendarWeek::daysPerWeek + 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OVCalendarView::setCurrentDate(const QDateTime& date)
{
    m_currentDate = date;
    // Both dates must be set before the reload, which reads them, and the signal comes last so
    // that its receivers find the strip already up to date.
    m_currentStartDate = OVCalendarWeek::firstDayOfWeekForDate(date);
    reloadCalendar();
    emit currentDateChanged(m_currentDate);
}

void OVCalendarView::setCurrentStartDate(const QDateTime& date)
{
    // This value lasts until setCurrentDate below replaces it with the first day of the date's
    // week. With weeks that start on Monday, passing a Wednesday announces the Wednesday and
    // leaves the start date on the Monday.
    m_currentStartDate = date;
    emit currentStartDateChanged(m_currentStartDate);
    setCurrentDate(date);
}

void OVCalendarView::selectNextWeek()
{
    setCurrentDateWithWeekOffset(1);
}

void OVCalendarView::selectPreviousWeek()
{
    setCurrentDateWithWeekOffset(-1);
}

void OVCalendarView::setCurrentDateWithWeekOffset(int weeks)
{
    // Counts from the current date, not from the start date, so the weekday is kept: an offset of
    // 1 takes Tuesday 5 January 2010 to Tuesday 12 January. The factor is widened first so that
    // the product cannot overflow an int.
    setCurrentDate(m_currentDate.addDays(qint64(weeks) * OVCalendarWeek::daysPerWeek));
    Log::debug(lcJournal, QStringLiteral("from Calendar view: %1").arg(m_currentDate.toString(Qt::ISODate)));
}

void OVCalendarView::selectDayOfWeek(OVCalendarDayView* sender)
{
    // With a start date of 4 January, tag 3 selects 7 January. The time of day comes from the
    // start date, not from the previous current date.
    if (sender)
        setCurrentDate(m_currentStartDate.addDays(sender->tag()));
}

void OVCalendarView::dayDoubleClicked(OVCalendarDayView* sender)
{
    // The day is selected first, so the delegate can read the new date from the strip it is
    // handed.
    selectDayOfWeek(sender);
    if (m_doubleClickDelegate)
        m_doubleClickDelegate(this);
}

void OVCalendarView::setDateStateProvider(OVDateStateProvider* provider)
{
    // Kept as a plain pointer and passed on at each reload, so the provider must outlive the strip
    // or be replaced by null before it goes.
    m_dateStateProvider = provider;
    reloadCalendar();
}

void OVCalendarView::reloadCalendar()
{
    // Until a valid date is set there is no week to show; a provider set earlier takes effect with
    // the first valid date.
    if (!m_currentDate.isValid())
        return;
    m_monthLabel->setText(OVCalendarWeek::monthTitleForDate(m_currentDate));
    const QList<OVCalendarWeek::Day> days =
        OVCalendarWeek::days(m_currentDate, m_currentStartDate, Clock::today(), m_dateStateProvider);
    // Both lists are indexed by the days returned, so there must not be more of them than the
    // columns the constructor made.
    for (int position = 0; position < days.size(); ++position) {
        const OVCalendarWeek::Day& day = days.at(position);
        m_labels.at(position)->setText(day.weekdaySymbol);
        OVCalendarDayView* view = m_buttons.at(position);
        view->setDifferentMonth(day.differentMonth);
        view->setState(day.state);
        view->setDayOfMonth(day.dayOfMonth);
    }
}

void OVCalendarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Over the whole view: a partial redraw draws the same pixels as a full one.
    AngledGradient({{0, NamedColors::white(0.75)},
                    {0.33, NamedColors::white(0.8)},
                    {0.5, NamedColors::white(0.85)},
                    {0.67, NamedColors::white(0.8)},
                    {1, NamedColors::white(0.75)}},
                   0)
        .fill(painter, QRectF(rect()));
}
