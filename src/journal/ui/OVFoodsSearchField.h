#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <optional>

class OVFoodsTableView;

// The text search field above the journal. While typing, Up and Down move the selection of the food list and
// Return chooses its selected food; Escape empties the field and gives up the search. The field is tinted with the
// colour of the journal's selected meal. Its left end is the hot zone of the advanced search: marked with a red dot
// while the pointer is over it, and a click there asks for the advanced search.
class OVFoodsSearchField : public QLineEdit
{
    Q_OBJECT

public:
    // The hot zone reaches this far from the left edge.
    static constexpr qreal advancedSearchZoneWidth = 25.0;
    static constexpr qreal tintAlpha = 0.3;

    explicit OVFoodsSearchField(QWidget* parent = nullptr);

    // The table the keys act on.
    OVFoodsTableView* tableView() const;
    void setTableView(OVFoodsTableView* tableView);

    // None: the field keeps its own look under a light white veil.
    std::optional<QColor> bgColor() const { return m_bgColor; }
    void setBgColor(std::optional<QColor> color);
    // The pointer is over the hot zone.
    bool isHighlighted() const { return m_isHighlighted; }
    bool advancedSearchClicked() const { return m_advancedSearchClicked; }

    // The colour with the tint's alpha.
    static QColor transparentColor(const QColor& color);

    void moveUp();
    void moveDown();
    // With a selected row in the shown table: selects the text and announces the row.
    void insertNewline();
    // Empties the field (which hides the food list) and announces it.
    void cancelOperation();
    // Empties the field without a word and shows the label in grey in its place until the next text or
    // showSearchPlaceholder(): the food list shows results of the nutrient search.
    void showAdvancedSearchLabel(const QString& label);
    void showSearchPlaceholder();

signals:
    // Every change of the text, before the field's own handling: the application's search string follows it.
    void searchTextChanged(const QString& text);
    // The text became empty: the food list is to be hidden.
    void hideFoodsViewRequested();
    // Return chose this row of the table.
    void didSelectObjectWithIndex(int row);
    // A click into the hot zone.
    void advancedSearchRequested();
    // Escape: the user is done with the search.
    void searchCancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void textDidChange(const QString& text);
    void setHighlighted(bool highlighted);

    QPointer<OVFoodsTableView> m_tableView;
    std::optional<QColor> m_bgColor;
    bool m_isHighlighted = false;
    bool m_advancedSearchClicked = false;
};
