/*
 * Puts the style's small-size warning icon beside a word-wrapping text that takes the remaining
 * width.
 */
#include "preferences/ui/OVWarningLabel.h"

#include "platform/ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

OVWarningLabel::OVWarningLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(text, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    image->setPixmap(Icons::named(QStringLiteral("dialog-warning")).pixmap(side, side));
    layout->addWidget(image);
    m_text->setWordWrap(true);
    layout->addWidget(m_text, 1);
    // sizePolicy() returns a copy, so the changed policy has to be set back to take effect.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    // An explicit hide keeps the label hidden when its parent is shown; only an explicit show
    // brings it up.
    hide();
}

QString OVWarningLabel::text() const
{
    return m_text->text();
}

void OVWarningLabel::setText(const QString& text)
{
    m_text->setText(text);
}
