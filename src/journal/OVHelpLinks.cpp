#include "journal/OVHelpLinks.h"

#include "platform/foundation/Log.h"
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

void OVHelpLinks::contactSupport()
{
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("mailto:") + UserDefaults::standardUserDefaults().stringForKey(supportEmailAddressKey)));
}

void OVHelpLinks::openLink(const QString& addressKey)
{
    if (!QDesktopServices::openUrl(QUrl(StringTable::localizedString(addressKey))))
        Log::warning(lcJournal, QStringLiteral("Could not open the address of %1.").arg(addressKey));
}
