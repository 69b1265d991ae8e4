#pragma once

#include <QString>

class QUrl;

// The addresses of the Help menu and the advertisement, opened in the desktop's browser or mail program. The web
// addresses come from the string tables, the support address from the user defaults. An address that no program
// opens is shown to the user in an alert, to be copied.
class OVHelpLinks
{
public:
    static inline const QString supportEmailAddressKey = QStringLiteral("OVSupportEmailAddress");

    static void goToWebsite();
    static void goToManualWebsite();
    static void provideOrvellaFeedback();
    static void goToMobiqoWebsite();
    static void goToMobiqoManualDownload();
    static void contactSupport();

private:
    static void openLink(const QString& addressKey);
    static void open(const QUrl& address);
};
