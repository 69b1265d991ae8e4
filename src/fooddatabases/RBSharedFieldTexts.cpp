/*
 * Hands out field texts, sharing equal ones within a column through a hash, until a column proves
 * too varied to be worth it.
 */
#include "fooddatabases/RBSharedFieldTexts.h"

namespace {

// A column is judged after this many fields, and again whenever their count has doubled.
constexpr qsizetype fieldsBeforeJudging = 1024;

bool isPowerOfTwo(qsizetype count)
{
    return (count & (count - 1)) == 0;
}

} // namespace

RBSharedFieldTexts::RBSharedFieldTexts(qsizetype columnCount)
    : m_columns(size_t(columnCount))
{}

QString RBSharedFieldTexts::textOfField(qsizetype column, QStringView field)
{
    Column& texts = m_columns.at(size_t(column));
    if (texts.remembered)
        stopRememberingIfMostlyDistinct(texts);
    if (!texts.remembered)
        return field.toString();
    if (const auto found = texts.texts.constFind(field); found != texts.texts.constEnd())
        return *found;
    QString text = field.toString();
    // The key views the characters that the stored value shares with `text`; they stay put when
    // the hash grows.
    texts.texts.insert(QStringView(text), text);
    return text;
}

void RBSharedFieldTexts::stopRememberingIfMostlyDistinct(Column& column)
{
    const qsizetype fieldCount = ++column.fieldCount;
    if (fieldCount < fieldsBeforeJudging || !isPowerOfTwo(fieldCount))
        return;
    // At 1024 fields, 513 distinct texts end the remembering and 512 do not.
    if (column.texts.size() * 2 > fieldCount) {
        column.remembered = false;
        column.texts = {};
    }
}
