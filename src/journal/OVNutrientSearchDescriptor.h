#pragma once

#include <QString>

// One nutrient condition of the nutrient search: a nutrient's value key and ">" for contain or "==" for do not
// contain.
class OVNutrientSearchDescriptor
{
public:
    static inline const QString containOperator = QStringLiteral(">");
    static inline const QString doNotContainOperator = QStringLiteral("==");

    OVNutrientSearchDescriptor() = default;
    OVNutrientSearchDescriptor(QString key, QString op);

    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    const QString& getOperator() const { return m_operator; }
    void setOperator(const QString& op) { m_operator = op; }
    bool isContain() const { return m_operator == containOperator; }

    bool operator==(const OVNutrientSearchDescriptor&) const = default;

private:
    QString m_key;
    QString m_operator;
};
