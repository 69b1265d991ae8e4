#pragma once

#include "platform/store/ManagedObject.h"

#include <QList>
#include <QString>

namespace store {
class ObjectContext;
}

// A food database: 0 the user's own foods, 1 the US database, 2 the brand foods, 3 Swiss, 4 Canadian, 5 German;
// an imported database file brings its own identifier. Whether a database is active is a user default
// ("OVFoodDatabaseActive" + identifier); its language is a store setting
// ("OVAdditionalFoodDBLanguageSettingKey" + identifier).
class OVFoodDatabase : public store::ManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("FoodDatabase");
    static inline const QString activeKeyPrefix = QStringLiteral("OVFoodDatabaseActive");
    static inline const QString languageKeyPrefix = QStringLiteral("OVAdditionalFoodDBLanguageSettingKey");
    static constexpr qint64 customFoodsIdentifier = 0;

    // Null when there is none or the fetch fails.
    static OVFoodDatabase* findFoodDatabaseWithId(qint64 identifier, store::ObjectContext* context);
    // The database of the user's own foods in the main context; null when there is none.
    static OVFoodDatabase* getCustomFoodDatabase();
    // The active databases of the context, in store order.
    static QList<OVFoodDatabase*> getAvailableDatabasesInContext(store::ObjectContext* context);
    // Deletes (or, when used, hides) every food of the database, forgets its active flag and language, and
    // deletes the database.
    static void deleteFoodDatabase(OVFoodDatabase* database, store::ObjectContext* context);

    qint64 identifier() const;
    QString databaseName() const;
    // True for the user's own foods, the US database and the brand foods.
    bool isDefault() const;
    // A missing flag is first written with isDefault(), so a database above 2 is inactive until activated.
    bool active() const;
    void setActive(bool active);
    // The localised "CustomFoodsDB" for the user's own foods, else the stored name.
    QString name() const;
    // The display name of the database's language setting; empty when the setting is missing.
    QString language() const;
    // Only the US database's names are translated.
    bool allowsTranslation() const;

private:
    QString activeKey() const;
    QString languageKey() const;
};
