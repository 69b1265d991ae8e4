/*
 * Opens help pages and a support mail with the desktop's own programs; the page addresses come
 * from the string table by key, and each request ends in open(), which tells the user when it
 * fails.
 */
#include "journal/OVHelpLinks.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QDesktopServices>
#include <QUrl>

void OVHelpLinks::goToWebsite()
{
    openLink(QStringLiteral("MainMenu_Help_GoToWebsiteURL"));
}

void OVHelpLinks::goToManualWebsite()
{
    openLink(QStringLiteral("OV_ManualURL"));
}

void OVHelpLinks::provideOrvellaFeedback()
{
    openLink(QStringLiteral("Orvella_FeedbackURL"));
}

void OVHelpLinks::goToMobiqoWebsite()
{
    openLink(QStringLiteral("MobiqoURL"));
}

void OVHelpLinks::goToMobiqoManualDownload()
{
    openLink(QStringLiteral("MobiqoManualURL"));
}

// Unlike the pages, the mail address comes from the user defaults and becomes a mailto link.
void OVHelpLinks::contactSupport()
{
    open(QUrl(QStringLiteral("mailto:") + UserDefaults::standardUserDefaults().stringForKey(supportEmailAddressKey)));
}

void OVHelpLinks::openLink(const QString& addressKey)
{
    open(QUrl(StringTable::localizedString(addressKey)));
}

// Success returns silently. On failure the log gets just the scheme, such as mailto, while the
// alert shows the whole address, so the user can still use it by hand.
void OVHelpLinks::open(const QUrl& address)
{
    if (QDesktopServices::openUrl(address))
        return;
    Log::warning(lcJournal, QStringLiteral("No program could open an address of the scheme %1.").arg(address.scheme()));
    Alert alert;
    alert.messageText = StringTable::localizedString(QStringLiteral("OV_LinkNotOpened"));
    alert.informativeText =
        Format::string(StringTable::localizedString(QStringLiteral("OV_LinkNotOpened_Info")), {address.toString()});
    Presenter::shared().runAlert(alert, nullptr, {});
}
