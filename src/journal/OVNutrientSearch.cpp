/*
 * Builds a food predicate from criteria rows, and recovers the nutrient conditions by scanning a
 * predicate's text. The text is the only state passed between the steps: conditionsIn parses it,
 * and the searched keys, the selected key path, the sort order and the icons are all derived from
 * that result. The scan therefore relies on the form predicateForCriteria writes, with a key path,
 * one blank and then the operator. Fetching and sorting are separate calls, so foods from
 * findFoods still have to go through sortedMatches.
 */
#include "journal/OVNutrientSearch.h"

#include "journal/OVFoodSearch.h"
#include "model/OVFood.h"
#include "model/OVNutrientDescription.h"
#include "model/OVNutrientKeys.h"

#include <algorithm>

namespace {

// Where the next "nutrientValues." outside a quoted text starts, from `from` on; -1 when there is none.
qsizetype nextConditionStart(const QString& text, qsizetype from)
{
    // A null quote means the scan is outside quoted text; otherwise it holds the character that
    // closes the current quote, so an apostrophe inside double quotes ends nothing.
    QChar quote;
    for (qsizetype position = from; position < text.size(); ++position) {
        const QChar character = text.at(position);
        if (!quote.isNull()) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // quoted text early.
            if (character == QLatin1Char('\\'))
                ++position;
            else if (character == quote)
                quote = QChar();
            continue;
        }
        if (character == QLatin1Char('"') || character == QLatin1Char('\''))
            quote = character;
        else if (QStringView(text).mid(position).startsWith(OVNutrientSearch::nutrientValuesPrefix))
            return position;
    }
    return -1;
}

struct Condition
{
    QString keyPath;
    QChar operatorCharacter;
};

QList<Condition> conditionsIn(const QString& text)
{
    QList<Condition> conditions;
    // Resuming behind the prefix is sound because a match is always outside quotes, which is the
    // state each scan starts in.
    for (qsizetype start = nextConditionStart(text, 0); start >= 0;
         start = nextConditionStart(text, start + OVNutrientSearch::nutrientValuesPrefix.size())) {
        // In "nutrientValues.iron > 0" the prefix takes 15 characters, the blank is at 19 and the
        // operator at 20, giving the key path "nutrientValues.iron" and '>'. Only the operator's
        // first character is kept. A prefix with no blank after it, or nothing behind the blank,
        // yields no condition.
        const qsizetype blank = text.indexOf(QLatin1Char(' '), start);
        if (blank < 0 || blank + 1 >= text.size())
            continue;
        conditions.append({text.mid(start, blank - start), text.at(blank + 1)});
    }
    return conditions;
}

QString keyOfKeyPath(const QString& keyPath)
{
    // Cuts after the first dot, so "nutrientValues.iron" gives "iron". Without a dot, indexOf
    // returns -1 and the whole text is kept.
    return keyPath.mid(keyPath.indexOf(QLatin1Char('.')) + 1);
}

// Returns a negative, zero or positive order. One string is enough to compare both sides as text
// by the user's locale; otherwise both are compared as numbers, where a value that does not
// convert counts as 0.
int compareValues(const QVariant& left, const QVariant& right)
{
    if (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(left.toString(), right.toString());
    const double leftNumber = left.toDouble();
    const double rightNumber = right.toDouble();
    return leftNumber < rightNumber ? -1 : leftNumber > rightNumber ? 1 : 0;
}

} // namespace

QList<OVNutrientSearch::Criterion> OVNutrientSearch::initialCriteria(const QString& firstNutrientKey)
{
    return {{.kind = Criterion::Kind::Name}, {.kind = Criterion::Kind::Nutrient, .nutrientKey = firstNutrientKey}};
}

store::Predicate OVNutrientSearch::predicateForCriteria(const QList<Criterion>& criteria)
{
    const QStringList nutrientKeys = OVNutrientKeys::allKeys();
    QList<store::Predicate> conditions;
    for (const Criterion& criterion : criteria) {
        // A name row without text adds no condition, so the untouched first row of a new search
        // does not narrow it.
        if (criterion.kind == Criterion::Kind::Name) {
            if (!criterion.text.isEmpty())
                conditions.append(
                    store::Predicate::format(QStringLiteral("%K CONTAINS[cd] %@"), {nameKeyPath, criterion.text}));
        } else if (nutrientKeys.contains(criterion.nutrientKey)) {
            // The key becomes part of a key path, which is why it is checked against the known
            // keys first.
            conditions.append(
                store::Predicate::format(criterion.contain ? QStringLiteral("%K > 0") : QStringLiteral("%K == 0"),
                                         {nutrientValuesPrefix + criterion.nutrientKey}));
        }
    }
    return store::Predicate::andPredicates(conditions);
}

QList<OVNutrientSearchDescriptor> OVNutrientSearch::getSearchNutrientKeys(const QString& predicateText)
{
    QList<OVNutrientSearchDescriptor> descriptors;
    // Any operator that does not begin with '>' is recorded as do not contain.
    for (const Condition& condition : conditionsIn(predicateText))
        descriptors.append({keyOfKeyPath(condition.keyPath), condition.operatorCharacter == QLatin1Char('>')
                                                                 ? OVNutrientSearchDescriptor::containOperator
                                                                 : OVNutrientSearchDescriptor::doNotContainOperator});
    return descriptors;
}

QString OVNutrientSearch::getSelectedNutrientKeypath(const QString& predicateText)
{
    const QList<Condition> conditions = conditionsIn(predicateText);
    // Contain conditions take precedence wherever they stand: for "nutrientValues.a == 0 AND
    // nutrientValues.b > 0" the result is "nutrientValues.b".
    for (const Condition& condition : conditions) {
        if (condition.operatorCharacter == QLatin1Char('>'))
            return condition.keyPath;
    }
    return conditions.isEmpty() ? QString() : conditions.first().keyPath;
}

QString OVNutrientSearch::getSelectedNutrientName(const QString& predicateText,
                                                  const QList<OVNutrientDescription*>& nutrientDescriptions)
{
    const QString keyPath = getSelectedNutrientKeypath(predicateText);
    if (keyPath.isEmpty())
        return {};
    const QString key = keyOfKeyPath(keyPath);
    for (const OVNutrientDescription* description : nutrientDescriptions) {
        if (description->nutrientValuesKey() == key)
            return description->localizedSimpleName();
    }
    return {};
}

store::SortDescriptor OVNutrientSearch::getSortDescriptor(const QString& predicateText)
{
    const QString keyPath = getSelectedNutrientKeypath(predicateText);
    if (keyPath.isEmpty())
        return {nameKeyPath, true};
    return {keyPath, false};
}

bool OVNutrientSearch::searchEnabled(const QString& predicateText)
{
    return !conditionsIn(predicateText).isEmpty();
}

std::optional<QList<OVFood*>> OVNutrientSearch::findFoods(const store::Predicate& predicate,
                                                          store::ObjectContext* context, Error* error)
{
    // The added condition leaves out foods with a negative referenceCount, whatever the caller's
    // predicate says.
    return OVFoodSearch::findFoodsWithPredicate(
        store::Predicate::andPredicates({predicate, store::Predicate::format(QStringLiteral("referenceCount >= 0"))}),
        context, error);
}

QList<OVFood*> OVNutrientSearch::sortedMatches(QList<OVFood*> foods, const store::SortDescriptor& sortDescriptor)
{
    // Foods that tie on both reference count and sort value keep their incoming order, because the
    // sort is stable.
    std::stable_sort(foods.begin(), foods.end(), [&sortDescriptor](const OVFood* left, const OVFood* right) {
        if (left->referenceCount() != right->referenceCount())
            return left->referenceCount() > right->referenceCount();
        const int order =
            compareValues(left->valueForKeyPath(sortDescriptor.key), right->valueForKeyPath(sortDescriptor.key));
        // Descending order tests order > 0 instead of negating the ascending test: equal foods
        // must compare false both ways, as std::stable_sort requires.
        return sortDescriptor.ascending ? order < 0 : order > 0;
    });
    return foods;
}

void OVNutrientSearch::setNutrientInspectorIcons(const QString& predicateText,
                                                 const QList<OVNutrientDescription*>& nutrientDescriptions)
{
    QStringList containKeys;
    QStringList doNotContainKeys;
    for (const OVNutrientSearchDescriptor& descriptor : getSearchNutrientKeys(predicateText))
        (descriptor.isContain() ? containKeys : doNotContainKeys).append(descriptor.key());
    // Without a nutrient condition this is the name key path, which equals no nutrient's path.
    const QString orderingKeyPath = getSortDescriptor(predicateText).key;
    for (OVNutrientDescription* description : nutrientDescriptions) {
        const QString key = description->nutrientValuesKey();
        // Contain is tested first, so a nutrient searched both ways gets a contain icon. Nutrients
        // outside the search are not touched; icons of an earlier search stay until
        // resetNutrientInspectorIcons is called.
        if (containKeys.contains(key))
            description->setIcon(orderingKeyPath == nutrientValuesPrefix + key ? orderingIcon : searchedIcon);
        else if (doNotContainKeys.contains(key))
            description->setIcon(notContainsIcon);
    }
}

void OVNutrientSearch::resetNutrientInspectorIcons(const QList<OVNutrientDescription*>& nutrientDescriptions)
{
    for (OVNutrientDescription* description : nutrientDescriptions)
        description->setIcon({});
}
