/*
 * Stacks three wrapped texts of one width and turns a click on them, or on the link in the last,
 * into a signal.
 */
#include "journal/ui/OVHelpBubbleView.h"

#include "platform/foundation/StringTable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int textWidth = 260;

QLabel* newText(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(StringTable::localizedString(key), parent);
    label->setWordWrap(true);
    // With the width fixed, the length of the translated text shows only in the label's height.
    label->setFixedWidth(textWidth);
    return label;
}

} // namespace

OVHelpBubbleView::OVHelpBubbleView(QWidget* parent)
    : QWidget(parent)
    , m_simpleSearchLabel(newText(QStringLiteral("OV_HelpBubble_SimpleSearch"), this))
    , m_advancedSearchLabel(newText(QStringLiteral("OV_HelpBubble_AdvancedSearch"), this))
    , m_advancedSearchLink(newText(QStringLiteral("OV_HelpBubble_OpenAdvancedSearch"), this))
{
    // The translation is escaped because the label now reads its text as HTML. The link's target
    // is a dummy: the connected signal takes no argument.
    m_advancedSearchLink->setText(
        QStringLiteral("<a href=\"#\">%1</a>").arg(m_advancedSearchLink->text().toHtmlEscaped()));
    m_advancedSearchLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_advancedSearchLink, &QLabel::linkActivated, this, &OVHelpBubbleView::advancedSearchRequested);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_simpleSearchLabel);
    layout->addWidget(m_advancedSearchLabel);
    layout->addWidget(m_advancedSearchLink);
}

void OVHelpBubbleView::setSimpleSearchTextVisible(bool visible)
{
    m_simpleSearchLabel->setVisible(visible);
    // Hiding the label alone does not shrink the widget, so it is resized to its new hint.
    adjustSize();
}

// Plain labels ignore mouse presses, so a click on their text arrives here too.
void OVHelpBubbleView::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}
