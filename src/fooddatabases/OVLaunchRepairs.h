#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class ObjectContext;
}
class OVFood;

// One-off repairs of food codes, portion codes and database activation, run in place in a context at launch.
// Each guarded repair runs once per store (a store setting) or per installation (a user default); the records it
// changes are stored by the next save.
class OVLaunchRepairs
{
public:
    // repairFileFolder: where the food-code repair files ("swiss_DE.txt", ...) lie; the application's resources
    // when empty.
    explicit OVLaunchRepairs(store::ObjectContext* context, QString repairFileFolder = {});

    // Gives the Swiss and Canadian foods their codes from the repair files; force runs it despite its guard (after
    // a database-file import).
    void fixFoodCodes(bool force);
    void updateFoodCodes(const QList<OVFood*>& foods, const QStringList& languageCodes, const QString& fileNameFormat);
    // Activates every food database once per installation.
    void setupFoodDatabases();
    // Numbers the metric and imperial unit portions that an earlier databank gave code 1.
    void runPortionsFix();
    // Separates own foods that share code 1; runs at every launch.
    void runCustomFoodsCodeFix();
    // Gives repeated portion codes of own foods new codes of their own.
    void runCustomPortionCodesFix();

private:
    bool guardIsSet(const QString& key) const;
    QString repairFilePath(const QString& name) const;
    QList<OVFood*> foodsMatching(const QString& format, const QVariantList& arguments) const;

    store::ObjectContext* m_context;
    QString m_repairFileFolder;
};
