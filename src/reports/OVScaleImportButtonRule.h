#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The weight report's scale import button is shown only with a validated scale account and lean mass shown.
class OVScaleImportButtonRule
{
public:
    static inline const QString showLeanMassKey = QStringLiteral("OVShowLeanMassComponentKey");

    static bool isShown(std::optional<qint64> accountValidated, bool leanMassShown)
    {
        return accountValidated == 1 && leanMassShown;
    }
};
