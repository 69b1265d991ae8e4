#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

// The texts of the fields read so far, column by column, so that a field equal to an earlier one of its column
// shares that text instead of allocating its own: codes and values repeat over a large table (a nutrient value
// file holds 240,000 values and 17,000 distinct ones). A column whose fields are mostly distinct, such as names,
// soon stops being remembered.
class RBSharedFieldTexts
{
public:
    explicit RBSharedFieldTexts(qsizetype columnCount);

    // The field's text, shared with an earlier equal field of the column where there was one.
    QString textOfField(qsizetype column, QStringView field);

private:
    struct Column
    {
        QHash<QStringView, QString> texts; // each key views the characters of its value
        qsizetype fieldCount = 0;
        bool remembered = true;
    };

    // Counts the field about to be read.
    void stopRememberingIfMostlyDistinct(Column& column);

    std::vector<Column> m_columns;
};
