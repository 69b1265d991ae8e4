#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

class QStyle;

// A cell drawn as the platform draws item cells, as wide as what it shows, so that a column sized to its content
// cuts no text, and as high as the model's size hint says: there the hint gives the row's height, not a width.
class OVContentWidthCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OVContentWidthCell(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize contentSize(const QStyleOptionViewItem& cell) const;

    // Measuring a cell lays its text out, and a view asks for the size of every cell it shows many times while it
    // lays out (for the row heights, for the column widths): the sizes of cells that show text alone are kept by
    // their font, features and text, for the style they were measured in.
    struct MeasuredText
    {
        QFont font;
        // Tells the same font apart on screens of other resolutions, which the font itself does not compare.
        int lineHeight = 0;
        int features = 0;
        QString text;

        bool operator==(const MeasuredText&) const = default;
        friend size_t qHash(const MeasuredText& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.font, key.lineHeight, key.features, key.text);
        }
    };
    struct MeasuredTexts
    {
        const QStyle* style = nullptr;
        QHash<MeasuredText, QSize> sizes;
    };
    mutable MeasuredTexts m_measured;
};
