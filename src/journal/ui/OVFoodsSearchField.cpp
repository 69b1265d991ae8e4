/*
 * A line edit that also steers the food list and opens the advanced search. Key presses for
 * moving, choosing and cancelling are taken before QLineEdit sees them and act on the linked
 * table, which may be absent. Text changes run through textDidChange(), which announces the text
 * first and then either asks to hide the list or selects its first row. Mouse moves keep
 * m_isHighlighted up to date, and both the click and the painting rely on that flag.
 */
#include "journal/ui/OVFoodsSearchField.h"

#include "journal/ui/OVFoodsTableView.h"
#include "platform/foundation/StringTable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal cornerRadius = 11.0;
constexpr qreal hotZoneDotRadius = 2.0;
// The dot's centre, 10 points from the left and from the bottom edge.
constexpr qreal hotZoneDotInset = 10.0;
// The text starts behind the dot.
constexpr int leftTextMargin = 16;

} // namespace

OVFoodsSearchField::OVFoodsSearchField(QWidget* parent)
    : QLineEdit(parent)
{
    setClearButtonEnabled(true);
    showSearchPlaceholder();
    setTextMargins(leftTextMargin, 0, 0, 0);
    // Moves must arrive without a pressed button, or the hot zone could not light up under a
    // hovering pointer.
    setMouseTracking(true);
    connect(this, &QLineEdit::textChanged, this, &OVFoodsSearchField::textDidChange);
}

OVFoodsTableView* OVFoodsSearchField::tableView() const
{
    return m_tableView;
}

void OVFoodsSearchField::setTableView(OVFoodsTableView* tableView)
{
    // Not owned: the QPointer becomes null when the table is destroyed, hence the checks before
    // each use.
    m_tableView = tableView;
}

void OVFoodsSearchField::setBgColor(std::optional<QColor> color)
{
    m_bgColor = std::move(color);
    update();
}

QColor OVFoodsSearchField::transparentColor(const QColor& color)
{
    QColor transparent = color.toRgb();
    // The alpha is replaced, not multiplied: a colour with alpha 0.5 also comes out with 0.3.
    transparent.setAlphaF(static_cast<float>(tintAlpha));
    return transparent;
}

void OVFoodsSearchField::moveUp()
{
    if (m_tableView)
        m_tableView->moveUp();
}

void OVFoodsSearchField::moveDown()
{
    if (m_tableView)
        m_tableView->moveDown();
}

void OVFoodsSearchField::insertNewline()
{
    // A hidden table belongs to a food list that is not shown: its selection is of an earlier search.
    if (!m_tableView || !m_tableView->isVisible())
        return;
    const int row = m_tableView->selectedRow();
    if (row < 0)
        return;
    // With the whole text selected, the next typing replaces it and starts a new search.
    selectAll();
    emit didSelectObjectWithIndex(row);
}

void OVFoodsSearchField::cancelOperation()
{
    // A new text, not an edit: the typing of the search cannot come back by Undo.
    setText(QString());
    // When there was text, clearing it has already asked to hide the list. In an empty field the
    // text does not change, so this signal is the only one sent.
    emit searchCancelled();
}

void OVFoodsSearchField::showAdvancedSearchLabel(const QString& label)
{
    // Unblocked, the clearing would run textDidChange(), which asks to hide the list that holds
    // the results.
    const QSignalBlocker quiet(this);
    setText(QString());
    setPlaceholderText(label);
}

void OVFoodsSearchField::showSearchPlaceholder()
{
    setPlaceholderText(StringTable::localizedString(QStringLiteral("OV_SearchField_Placeholder")));
}

void OVFoodsSearchField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        moveUp();
        break;
    case Qt::Key_Down:
        moveDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertNewline();
        break;
    case Qt::Key_Escape:
        cancelOperation();
        break;
    default:
        QLineEdit::keyPressEvent(event);
        // Returns before accept(), because QLineEdit decides itself which of the remaining keys it
        // takes.
        return;
    }
    event->accept();
}

void OVFoodsSearchField::mouseMoveEvent(QMouseEvent* event)
{
    setHighlighted(event->position().x() <= advancedSearchZoneWidth);
    QLineEdit::mouseMoveEvent(event);
}

void OVFoodsSearchField::mousePressEvent(QMouseEvent* event)
{
    if (m_isHighlighted) {
        emit advancedSearchRequested();
        m_advancedSearchClicked = false;
    }
    QLineEdit::mousePressEvent(event);
    // Comes after the base handling, which places the cursor and would drop the selection.
    selectAll();
    update();
}

void OVFoodsSearchField::leaveEvent(QEvent* event)
{
    setHighlighted(false);
    QLineEdit::leaveEvent(event);
}

void OVFoodsSearchField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // Painted over the finished field, text included, so the fill has to be translucent.
    painter.fillPath(outline, transparentColor(m_bgColor.value_or(QColor(Qt::white))));
    if (m_isHighlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        // In a field 30 high the centre is at (10, 20).
        painter.drawEllipse(QPointF(hotZoneDotInset, height() - hotZoneDotInset), hotZoneDotRadius, hotZoneDotRadius);
    }
}

void OVFoodsSearchField::textDidChange(const QString& text)
{
    showSearchPlaceholder();
    // Goes out before row 0 is selected, so a directly connected listener can refill the list
    // first.
    emit searchTextChanged(text);
    if (text.isEmpty()) {
        emit hideFoodsViewRequested();
        QPalette blackText = palette();
        blackText.setColor(QPalette::Text, Qt::black);
        setPalette(blackText);
        return;
    }
    if (m_tableView)
        m_tableView->selectOnlyRow(0);
}

void OVFoodsSearchField::setHighlighted(bool highlighted)
{
    if (highlighted == m_isHighlighted)
        return;
    m_isHighlighted = highlighted;
    update();
}
