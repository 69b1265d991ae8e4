#pragma once

#include "model/AbstractManagedObject.h"
#include "platform/store/EntityDescription.h"

#include <QList>
#include <QString>

#include <optional>

namespace store {
class ObjectContext;
class ObjectModel;
} // namespace store

// A section of a day's journal: the four default meals (1 breakfast, 2 lunch, 3 dinner, 4 snacks) and the meals
// the user adds. A meal is identified by its sequence number, which also orders the meals.
//
// Derived keys (value()): localizedName, descriptionName, iconName, colorDefaultsKey.
class OVMeal : public AbstractManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("Meal");
    static inline const QString colorDefaultsPrefix = QStringLiteral("OVDefaultsMealColorPrefix");
    // Posted when the meals were edited in the preferences.
    static inline const QString mealPrefsChangedNotification = QStringLiteral("OVMealPrefsChangedNotification");

    // Red, green, blue and alpha from 0 to 1 (the model links no GUI library; views make a QColor of it).
    struct Color
    {
        float red = 0;
        float green = 0;
        float blue = 0;
        float alpha = 1;

        friend bool operator==(const Color&, const Color&) = default;
    };

    // Declares "Meal", "ConsumedFood" and "BodyData"; consumed foods are made by the factory when one is given
    // (a subclass of OVConsumedFood that watches its change hooks), else as OVConsumedFood.
    static void addEntities(store::ObjectModel& model,
                            store::EntityDescription::RecordFactory consumedFoodFactory = {});

    // A new meal of the user's, "10:00" to "12:00", numbered one above the next meal number, without a name (the
    // caller names it); recorded as inserted.
    static OVMeal* insertCustomMealIntoMOC(store::ObjectContext* context);
    // A meal with only its name and number set; the other attributes keep their defaults.
    static OVMeal* addMealWithName(const QString& name, qint64 sequenceNumber, store::ObjectContext* context);
    // "Breakfast", "Lunch", "Dinner" and "Snacks" (stored unlocalised), numbered 1 to 4. The caller saves.
    static void insertDefaultMeals(store::ObjectContext* context);
    // Recorded as deleted, then deleted. The caller removes the meal's colour default.
    static void deletedCustomMeal(OVMeal* meal, store::ObjectContext* context);
    // The highest sequence number; -1 when there is no meal with a number, -2 when the fetch fails (logged).
    static qint64 getMaxSequenceNumber(store::ObjectContext* context);
    // The colours of meals 1 to 4.
    static const QList<Color>& defaultColorsArray();

    qint64 sequenceNumber() const;
    void setSequenceNumber(qint64 sequenceNumber);
    QString name() const;
    void setName(const QString& name);
    // "HH:mm".
    QString startHour() const;
    void setStartHour(const QString& hour);
    QString endHour() const;
    void setEndHour(const QString& hour);
    bool isCustom() const;
    void setIsCustom(bool isCustom);

    // The name looked up in the main string table; a text without an entry comes back unchanged.
    QString localizedName() const;
    // "(start-end) name".
    QString descriptionName() const;
    // "meal-icon-<sequence number>".
    QString iconName() const;
    // "OVDefaultsMealColorPrefix_<sequence number>".
    QString colorDefaultsKey() const;
    // The colour stored in the user defaults, else the default colour of meals 1 to 4, else none.
    std::optional<Color> color() const;
    // Stored in the user defaults under colorDefaultsKey().
    void setColor(const Color& color);

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
};
