/*
 * Builds a small panel of wrapped text above two rows of buttons, whose clicks leave the widget as
 * its own signals. It keeps no state and opens or stores nothing itself, so whoever connects to
 * the three signals decides what a click does.
 */
#include "journal/ui/OVMobiqoAdView.h"

#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int textWidth = 280;

} // namespace

OVMobiqoAdView::OVMobiqoAdView(QWidget* parent)
    : QWidget(parent)
{
    auto* message = new QLabel(StringTable::localizedString(QStringLiteral("OV_MobiqoAd_Message")), this);
    message->setWordWrap(true);
    message->setFixedWidth(textWidth);

    // Connects one signal to another: the click's checked flag is dropped because the request
    // takes no argument. The row only places the button, which belongs to this view.
    const auto addButton = [this](QBoxLayout* row, const QString& key, const QString& icon,
                                  void (OVMobiqoAdView::*request)()) {
        auto* button = new QPushButton(Icons::named(icon), ControlTitle::localized(key), this);
        connect(button, &QPushButton::clicked, this, request);
        row->addWidget(button);
    };
    auto* links = new QHBoxLayout;
    addButton(links, QStringLiteral("OV_MobiqoAd_Website"), QStringLiteral("internet-web-browser"),
              &OVMobiqoAdView::websiteRequested);
    addButton(links, QStringLiteral("OV_MobiqoAd_Manual"), QStringLiteral("help-contents"),
              &OVMobiqoAdView::manualRequested);
    auto* closing = new QHBoxLayout;
    addButton(closing, QStringLiteral("OV_MobiqoAd_DontShowAgain"), QStringLiteral("action-unavailable"),
              &OVMobiqoAdView::dontShowAgainRequested);
    // The stretch takes the spare width, so the lone button keeps its natural size.
    closing->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(message);
    layout->addLayout(links);
    layout->addLayout(closing);
}
