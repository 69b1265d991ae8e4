/*
 * Builds the whole widget tree of the sheet in the constructor and afterwards only shows or hides
 * its extended part. No button is connected here; the sheet hands its widgets out through
 * accessors and leaves their behaviour to its user. The size of the dialog follows from its
 * layouts, so setExtended changes the visibility of one child and lets the layouts work out the
 * new height.
 */
#include "journal/ui/OVWeightSheet.h"

#include "journal/ui/OVCalendarView.h"
#include "journal/ui/OVColouredBGView.h"
#include "journal/ui/OVDateDisplayView.h"
#include "journal/ui/OVImageButton.h"
#include "journal/ui/OVPieChart.h"
#include "journal/ui/OVRulerView.h"
#include "journal/ui/OVTextButton.h"
#include "journal/ui/OVWeightDataView.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/SvgImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int sheetMargin = 12;
constexpr int pieSize = 100;
constexpr int pieX = 3;

OVTextButton* makeTextButton(const char* titleKey, const char* objectName, QWidget* parent)
{
    auto* button = new OVTextButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(StringTable::localizedString(QString::fromLatin1(titleKey)));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // click one of them.
    button->setAutoDefault(false);
    return button;
}

// The off image becomes the default image and the on image the alternate one. The tool tip is
// passed as a string table key, not as finished text.
OVImageButton* makeImageButton(const char* objectName, const char* offImage, const char* onImage, int style,
                               const char* toolTipKey, QWidget* parent)
{
    auto* button = new OVImageButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setDefaultImage(SvgImage::named(QString::fromLatin1(offImage)));
    button->setAltImage(SvgImage::named(QString::fromLatin1(onImage)));
    button->setButtonStyle(style);
    button->setToolTip(StringTable::localizedString(QString::fromLatin1(toolTipKey)));
    return button;
}

} // namespace

// The initialisers rely on the declaration order in the class: m_contentView must exist before the
// widgets that take it as parent, and m_extendedView before m_pieChart. Each widget has a parent,
// so Qt's object tree deletes them with the sheet.
OVWeightSheet::OVWeightSheet(QWidget* mainWindow)
    : QDialog(mainWindow)
    , m_contentView(new OVColouredBGView(this))
    , m_dateDisplayView(new OVDateDisplayView(m_contentView))
    , m_calendarView(new OVCalendarView(m_contentView))
    , m_dataView(new OVWeightDataView(m_contentView))
    , m_rulerView(new OVRulerView(m_contentView))
    , m_morningButton(makeImageButton("morningButton", "sun_alt", "sun", OVImageButton::OVImageButtonRadioStyle,
                                      "Morning", m_contentView))
    , m_eveningButton(makeImageButton("eveningButton", "moon_alt", "moon", OVImageButton::OVImageButtonRadioStyle,
                                      "Evening", m_contentView))
    , m_expandButton(makeImageButton("expandButton", "arrow_down", "arrow_up", OVImageButton::OVImageButtonToggleStyle,
                                     "OV_WeightSheet_ShowComponents", m_contentView))
    , m_noValueLabel(new QLabel(StringTable::localizedString(QStringLiteral("OV_WeightSheet_NoValue")), m_contentView))
    , m_extendedView(new OVColouredBGView(m_contentView))
    , m_pieChart(new OVPieChart(m_extendedView))
    , m_cancelButton(makeTextButton("Cancel", "cancelButton", m_contentView))
    , m_okButton(makeTextButton("OK", "okButton", m_contentView))
{
    setObjectName(QStringLiteral("addWeightSheet"));
    // Blocks input to the parent window only; unrelated top-level windows of the application stay
    // usable.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(StringTable::localizedString(QStringLiteral("Weight")));
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setBgColor(NamedColors::white(0.12));
    m_dateDisplayView->setObjectName(QStringLiteral("dateDisplayView"));
    m_calendarView->setObjectName(QStringLiteral("calendarView"));
    m_dataView->setObjectName(QStringLiteral("dataView"));
    m_rulerView->setObjectName(QStringLiteral("rulerView"));
    m_noValueLabel->setObjectName(QStringLiteral("noValueLabel"));
    QPalette palette = m_noValueLabel->palette();
    palette.setColor(QPalette::WindowText, NamedColors::lightGray());
    m_noValueLabel->setPalette(palette);
    m_extendedView->setObjectName(QStringLiteral("extendedView"));
    m_extendedView->setFixedSize(extendedWidth, extendedHeight);
    // As wide as the extended part, so that expanding only makes the sheet taller.
    m_contentView->setMinimumWidth(extendedWidth);
    m_pieChart->setObjectName(QStringLiteral("pieChart"));
    // The extended view gets no layout here, so the pie is placed by hand: (180 - 100) / 2 = 40
    // leaves equal space above and below, and it covers x from 3 up to 103.
    m_pieChart->setGeometry(pieX, (extendedHeight - pieSize) / 2, pieSize, pieSize);
    m_rulerView->setFixedSize(OVRulerView::normalSize());
    // The same width as the ruler, so that the two centred widgets line up at both edges.
    m_dataView->setFixedWidth(OVRulerView::normalSize().width());

    auto* content = new QVBoxLayout(m_contentView);
    content->setContentsMargins(0, 0, 0, sheetMargin);
    content->setSpacing(sheetMargin / 2);
    content->addWidget(m_dateDisplayView);
    content->addWidget(m_calendarView, 0, Qt::AlignHCenter);
    content->addWidget(m_dataView, 0, Qt::AlignHCenter);
    content->addWidget(m_rulerView, 0, Qt::AlignHCenter);
    auto* timeButtons = new QHBoxLayout;
    timeButtons->setContentsMargins(sheetMargin, 0, sheetMargin, 0);
    timeButtons->addWidget(m_morningButton);
    timeButtons->addWidget(m_eveningButton);
    timeButtons->addSpacing(sheetMargin);
    timeButtons->addWidget(m_noValueLabel);
    // The stretch takes the spare width, which keeps the time buttons at the left and pushes the
    // expand button to the right edge.
    timeButtons->addStretch();
    timeButtons->addWidget(m_expandButton);
    // The extended part joins the time buttons without spacing: the sheet grows by its height alone.
    auto* timeAndComposition = new QVBoxLayout;
    timeAndComposition->setSpacing(0);
    timeAndComposition->addLayout(timeButtons);
    timeAndComposition->addWidget(m_extendedView, 0, Qt::AlignHCenter);
    content->addLayout(timeAndComposition);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(sheetMargin, 0, sheetMargin, 0);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    content->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentView);
    // Ties the dialog to the size hint of its layout: the user cannot resize it, and it grows or
    // shrinks by itself when the extended part is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // An explicit hide, so the first opening is collapsed: layouts leave out hidden widgets, and
    // isExtended answers false.
    m_extendedView->hide();
}

// Activating the layouts applies the new size now instead of on a later event, the inner one first
// because the outer takes its size hint from it. A sheet 400 high becomes 580, and the move then
// restores the corner if the resize shifted it. A sheet not yet on screen is not moved, since an
// explicit position would stop QDialog from placing it over its parent.
void OVWeightSheet::setExtended(bool extended)
{
    const QPoint topLeft = pos();
    m_extendedView->setVisible(extended);
    m_contentView->layout()->activate();
    layout()->activate();
    if (isVisible())
        move(topLeft);
}

bool OVWeightSheet::isExtended() const
{
    // isHidden reports the flag of the part itself, whereas isVisible would also be false whenever
    // the sheet is closed.
    return !m_extendedView->isHidden();
}
