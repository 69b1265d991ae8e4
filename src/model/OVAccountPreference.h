#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// One of the seven user-defaults settings that belong to the account rather than to one installation, in the
// shape of a record: its key is the identifier, its value the decimal text of the setting ("1"/"0" for a flag).
// Type 1 is an integer setting, type 2 a true/false setting.
class OVAccountPreference
{
public:
    static inline const QString entityName = QStringLiteral("OVAccountPreference");

    OVAccountPreference() = default;

    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    // A null text when unset.
    const QString& value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    std::optional<int> type() const { return m_type; }
    void setType(std::optional<int> type) { m_type = type; }

    bool operator==(const OVAccountPreference& other) const = default;

    static const QStringList& preferenceKeys();
    // Parallel to preferenceKeys().
    static const QList<int>& preferenceTypes();
    // The key's type; nothing for a key that is not synchronised.
    static std::optional<int> typeForKey(const QString& key);

    // The preference with its current value in the standard user defaults; for a key that is not synchronised,
    // the key alone.
    static OVAccountPreference getAccountPreferenceForKey(const QString& key);
    static QList<OVAccountPreference> getAccountPreferences();
    // Writes a received preference form into the standard user defaults. Forms of another type than 1 or 2, and
    // forms whose key is not a synchronised one, change nothing.
    static void applyPreference(const QVariantMap& form);

private:
    QString m_key;
    QString m_value;
    std::optional<int> m_type;
};
