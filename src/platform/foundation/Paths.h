#pragma once

#include <QString>

// Where the application keeps its files. The model puts its "Orvella 2.0" folder inside applicationSupportRoot().
class Paths
{
public:
    // The user's XDG data folder (~/.local/share), the temporary folder when there is none, or the folder set
    // for testing.
    static QString applicationSupportRoot();
    static QString temporaryFolder();

    // Points applicationSupportRoot() at `folder`; an empty text goes back to the XDG data folder.
    static void setApplicationSupportRootForTesting(const QString& folder);
};
