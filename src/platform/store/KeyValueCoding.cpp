/*
 * Walks a dotted key path one key at a time until the path is used up or a value that is neither
 * record nor list is reached. The record and list overloads only wrap their argument in a QVariant
 * and join the general walk. At a list the walk recurses into the elements, and at a key starting
 * with @ it hands over to the aggregate step, which calls back into the walk for each element's
 * value.
 */
#include "platform/store/KeyValueCoding.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/StoreValue.h"
#include "platform/store/ValueComparison.h"

#include <QVariantList>

namespace store {

QVariant KeyValueCoding::valueForKeyPath(const ManagedObject* record, const QString& path)
{
    return valueForKeyPath(QVariant::fromValue(const_cast<ManagedObject*>(record)), path);
}

QVariant KeyValueCoding::valueForKeyPath(const QList<ManagedObject*>& records, const QString& path)
{
    return valueForKeyPath(QVariant::fromValue(records), path);
}

QVariant KeyValueCoding::valueForKeyPath(const QVariant& value, QStringView path)
{
    QVariant current = value;
    while (!path.isEmpty()) {
        const qsizetype dot = path.indexOf(QLatin1Char('.'));
        const QStringView key = dot < 0 ? path : path.left(dot);
        const QStringView rest = dot < 0 ? QStringView() : path.mid(dot + 1);
        if (key.startsWith(QLatin1Char('@')))
            return aggregate(current, key, rest);
        switch (StoreValue::kind(current)) {
        case StoreValue::Kind::Record:
            current = StoreValue::record(current)->value(key.toString());
            path = rest;
            break;
        case StoreValue::Kind::List: {
            const QVariantList elements = *StoreValue::elements(current);
            QVariantList values;
            // The path still starts with the current key, because that key belongs to the elements
            // and not to the list. An element that itself yields a list stays nested as one entry.
            for (const QVariant& element : elements)
                values.append(valueForKeyPath(element, path));
            return values;
        }
        default:
            return {};
        }
    }
    return current;
}

QVariant KeyValueCoding::aggregate(const QVariant& collection, QStringView operation, QStringView path)
{
    const std::optional<QVariantList> elements = StoreValue::elements(collection);
    if (!elements)
        return {};
    // Answered before the path is looked at, so a path after @count has no effect.
    if (operation == QLatin1String("@count"))
        return qint64(elements->size());
    QVariantList values;
    for (const QVariant& element : *elements) {
        QVariant value = path.isEmpty() ? element : valueForKeyPath(element, path);
        if (!StoreValue::isNull(value))
            values.append(std::move(value));
    }
    if (operation == QLatin1String("@sum") || operation == QLatin1String("@avg")) {
        // Both sums run side by side since the result type is known only after the last value: 1,
        // 2 and 0.5 give the double 3.5.
        bool integral = true;
        qint64 integerSum = 0;
        double sum = 0.0;
        for (const QVariant& value : values) {
            integral = integral && StoreValue::isIntegral(value);
            integerSum += value.toLongLong();
            sum += value.toDouble();
        }
        if (operation == QLatin1String("@avg"))
            return values.isEmpty() ? QVariant() : QVariant(sum / double(values.size()));
        return integral ? QVariant(integerSum) : QVariant(sum);
    }
    const bool maximum = operation == QLatin1String("@max");
    if (!maximum && operation != QLatin1String("@min"))
        return {};
    QVariant best;
    for (const QVariant& value : values) {
        const int order = ValueComparison::compare(value, best);
        // The first value is taken whatever the comparison says, and ties keep the earlier one.
        if (!best.isValid() || (maximum ? order > 0 : order < 0))
            best = value;
    }
    return best;
}

} // namespace store
