#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class UserDefaults;

// The body components a weight entry may carry, always in this order: fat, water, bones, muscle and lean mass,
// each with its record key on OVBodyData, its display name, the user default that shows it and its colour. The
// weight sheet and the weight charts share them.
class OVBodyComponents
{
public:
    struct Component
    {
        QString recordKey;
        // A key of the string table.
        QString nameKey;
        QString showKey;
        bool shownByDefault = false;
        QColor color;
    };

    static inline const QString weightUnitKey = QStringLiteral("OVWeightUnitKey");
    // 0: the components are shown as absolute weights; otherwise as percent of the body weight.
    static inline const QString absoluteRelativeKey = QStringLiteral("OVOtherWeightsAbsoluteRelativeKey");
    // True once the show keys have been set up.
    static inline const QString defaultWeightComponentsSetKey = QStringLiteral("OVDefaultWeightComponentsSet");
    static constexpr int count = 5;

    static const QList<Component>& components();
    static QStringList showWeightComponentKeys();
    static QStringList allBodyDataKeys();
    // The localised names.
    static QStringList allWeightComponentStrings();
    static QList<QColor> bodyDataComponentColors();

    // The indexes of the components whose show key is true, in table order.
    static QList<int> shownComponents(const UserDefaults& defaults);

    // At the first launch, when no component is shown, shows those shown by default. Remembered once done, so
    // that a later launch keeps every choice of the user, hiding all five included.
    static void setupUserDefaultWeightComponentPrefs(UserDefaults& defaults);
};
