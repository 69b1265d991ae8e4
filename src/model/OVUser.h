#pragma once

#include "model/AbstractManagedObject.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace store {
class ObjectContext;
class ObjectModel;
} // namespace store

class OVAdditionalUserData;
class OVNutrientUserGoals;

inline constexpr int OVMaleGender = 1;
inline constexpr int OVFemaleGender = 2;

// A person who keeps a journal in this installation: names, birthday, height, gender, weight goal, the daily goals
// per nutrient and a few key/value extras for the scale account.
//
// Derived keys (value() and, for the pref* and withings* keys, setValue()): completeName, energyGoal, prefHeight,
// prefWeightGoal, withingsPublicKey, withingsLastUpdate, withingsUserId. A change of a name is announced as a
// change of "completeName".
class OVUser : public AbstractManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("User");
    static inline const QString userListChangedNotification = QStringLiteral("OrvellaUserListChanged");
    // Posted when a user's personal data or goals were edited.
    static inline const QString userDataChangedNotification = QStringLiteral("OVUserDataChangedNotification");
    // 1: heights in inches and weights in pounds; otherwise centimetres and kilograms.
    static inline const QString weightUnitKey = QStringLiteral("OVWeightUnitKey");

    // Declares "User" and "AdditionalUserData", and the nutrient catalogue and goals the users refer to.
    static void addEntities(store::ObjectModel& model);

    static int genderMale() { return OVMaleGender; }
    static int genderFemale() { return OVFemaleGender; }

    static OVUser* findUserWithId(qint64 userId, store::ObjectContext* context);
    // The highest user id + 1; -1 when there is no user or the fetch fails.
    static qint64 getNextUserId(store::ObjectContext* context);
    // Unordered; empty (and logged) when the fetch fails.
    static QList<OVUser*> getAllUsers(store::ObjectContext* context);
    // A new user with the default names, a new id, and one goal per catalogue row at the built-in defaults;
    // recorded in the change log and announced by the user-list notification.
    static OVUser* insertNewUserIntoMOC(store::ObjectContext* context);
    // Deletes the user's goals and the user from the context; recorded and announced like an insert.
    static void deleteUser(OVUser* user, store::ObjectContext* context);
    static void postUserListChanged();

    qint64 userId() const;
    QString firstName() const;
    void setFirstName(const QString& name);
    QString lastName() const;
    void setLastName(const QString& name);
    QDateTime birthday() const;
    void setBirthday(const QDateTime& birthday);
    // Centimetres.
    std::optional<double> height() const;
    // Kilograms.
    std::optional<double> weightGoal() const;
    int gender() const;
    void setGender(int gender);
    bool isAdmin() const;
    QList<OVNutrientUserGoals*> goals() const;

    // "first last".
    QString completeName() const;
    // The goal record of "energy"; null when the user has none.
    OVNutrientUserGoals* energyGoal() const;
    // In the unit "OVWeightUnitKey" chooses: inches or centimetres, pounds or kilograms.
    std::optional<float> prefHeight() const;
    void setPrefHeight(std::optional<float> height);
    std::optional<float> prefWeightGoal() const;
    void setPrefWeightGoal(std::optional<float> weightGoal);

    // The extra row of the key in the user's context, inserted (without a value) when there is none; const
    // because reading an extra may have to make its row.
    OVAdditionalUserData* additionalUserDataForKey(const QString& key) const;
    QString withingsPublicKey() const;
    void setWithingsPublicKey(const QString& key);
    QString withingsLastUpdate() const;
    void setWithingsLastUpdate(const QString& lastUpdate);
    std::optional<qint64> withingsUserId() const;
    // Nothing removes the assignment.
    void setWithingsUserId(std::optional<qint64> userId);

    void didChangeValueForKey(const QString& key) override;

protected:
    QVariant valueForUndefinedKey(const QString& key) const override;
    void setValueForUndefinedKey(const QString& key, const QVariant& value) override;

private:
    static void addGoals(OVUser* user, store::ObjectContext* context);
    static bool usesImperialUnits();
    static std::optional<float> optionalFloat(const QVariant& value);
};
