/*
 * Runs the nutrient search sheet from its rows to the announced results. The sheet is built when
 * first needed; from then on m_rows and m_rowsLayout hold the same row widgets in the same order.
 * An edit, an added row or a removed row ends in predicateEditorChanged(), which builds the
 * predicate anew from the rows and refreshes the button and the status line. searchFoods() builds
 * that predicate once more, fetches with it, and derives the sort order and the nutrient name from
 * its text. Nothing about the criteria is kept apart from the rows.
 */
#include "journal/ui/OVFoodSearchController.h"

#include "journal/ui/OVNutrientPredicateEditorRowTemplate.h"
#include "model/OVNutrientDescription.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/ControlTitle.h"
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString localized(const char* key)
{
    return StringTable::localizedString(QString::fromLatin1(key));
}

constexpr int warningIconSize = 16;

} // namespace

OVFoodSearchController::OVFoodSearchController(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{}

// The sheet is a child of the main window, so it could outlive this controller if it were not
// deleted here. When the window went first, it took the sheet with it; the QPointer is then null
// and the delete does nothing.
OVFoodSearchController::~OVFoodSearchController()
{
    delete m_window.data();
}

void OVFoodSearchController::showAdvancedSearch()
{
    if (!m_window)
        loadWindow();
    // open() returns at once, so the search string is filled in while the sheet is already
    // showing.
    m_window->open();
    const QString searchString = m_sources.searchString();
    // Only a null string leaves the field as it is; an empty string that is not null still
    // overwrites the text of an earlier search.
    if (!searchString.isNull()) {
        // Rows without a text field are passed over and the loop ends at the first one that has
        // it, so further name rows keep their text.
        for (OVNutrientPredicateEditorRowTemplate* row : std::as_const(m_rows)) {
            if (QLineEdit* field = row->textField()) {
                field->setText(searchString);
                break;
            }
        }
    }
}

void OVFoodSearchController::hideAdvancedSearch()
{
    if (m_window)
        m_window->done(QDialog::Rejected);
}

void OVFoodSearchController::searchFoods()
{
    const store::Predicate searchPredicate = predicate();
    const QString predicateText = searchPredicate.predicateFormat();
    // Cleared before the fetch, so that after an error no name of an earlier search remains. The
    // search mode is not touched until the fetch has succeeded.
    m_selectedNutrientName.clear();
    Log::debug(lcJournal, QStringLiteral("Advanced search predicate: %1").arg(predicateText));
    Error error;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const std::optional<QList<OVFood*>> matches =
        OVNutrientSearch::findFoods(searchPredicate, m_sources.context, &error);
    // Each override cursor needs its own restore. It comes before the error branch, so the error
    // is not presented under the busy cursor.
    QApplication::restoreOverrideCursor();
    if (!matches) {
        Presenter::shared().presentError(error, m_sources.window());
        return;
    }
    hideAdvancedSearch();
    const store::SortDescriptor order = OVNutrientSearch::getSortDescriptor(predicateText);
    m_selectedNutrientName = OVNutrientSearch::getSelectedNutrientName(predicateText, m_sources.nutrientDescriptions());
    m_advancedSearchMode = true;
    // Emitted last, so that a slot asking this controller already finds the new nutrient name and
    // search mode. An order by name is announced as an empty key path, since there is no nutrient
    // value to sort by.
    emit foodMatchesFound(OVNutrientSearch::sortedMatches(*matches, order),
                          order.key == OVNutrientSearch::nameKeyPath ? QString() : order.key, m_selectedNutrientName,
                          predicateText);
}

void OVFoodSearchController::clearSearchPanel()
{
    // Without a sheet there are no rows to reset, and loadWindow() calls this itself when it
    // builds one.
    if (!m_window)
        return;
    const QList<OVNutrientDescription*> nutrients = offeredNutrients();
    setCriteria(
        OVNutrientSearch::initialCriteria(nutrients.isEmpty() ? QString() : nutrients.first()->nutrientValuesKey()));
}

QList<OVNutrientSearch::Criterion> OVFoodSearchController::criteria() const
{
    QList<OVNutrientSearch::Criterion> criteria;
    for (const OVNutrientPredicateEditorRowTemplate* row : m_rows)
        criteria.append(row->criterion());
    return criteria;
}

void OVFoodSearchController::setCriteria(const QList<OVNutrientSearch::Criterion>& criteria)
{
    if (!m_window)
        loadWindow();
    // Rows can be deleted at once here, unlike in removeRow(), which is reached from a row's own
    // signal. Deleting the widget also takes it out of the layout.
    while (!m_rows.isEmpty())
        delete m_rows.takeLast();
    for (const OVNutrientSearch::Criterion& criterion : criteria)
        insertRow(static_cast<int>(m_rows.size()), criterion);
    // One refresh for the whole set; insertRow() does none of its own. It is needed for an empty
    // list too, because it disables the search button.
    predicateEditorChanged();
}

store::Predicate OVFoodSearchController::predicate() const
{
    return OVNutrientSearch::predicateForCriteria(criteria());
}

// Assigns m_window first, because clearSearchPanel() and setCriteria() test it: with it still
// null, the reset at the end would do nothing.
void OVFoodSearchController::loadWindow()
{
    m_window = new QDialog(m_sources.window());
    m_window->setWindowTitle(localized("AdvancedSearch_Title"));
    m_window->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(m_window);
    m_rowsLayout = new QVBoxLayout;
    layout->addLayout(m_rowsLayout);
    layout->addStretch(1);

    auto* status = new QHBoxLayout;
    m_orderingOnLabel = new QLabel(localized("AdvancedSearch_OrderedBy"), m_window);
    m_orderingLabel = new QLabel(m_window);
    m_warningIcon = new QLabel(m_window);
    m_warningIcon->setPixmap(m_window->style()
                                 ->standardIcon(QStyle::SP_MessageBoxWarning)
                                 .pixmap(warningIconSize, m_window->devicePixelRatioF()));
    m_warningLabel = new QLabel(localized("AdvancedSearch_NoNutrientWarning"), m_window);
    m_warningLabel->setWordWrap(true);
    status->addWidget(m_orderingOnLabel);
    status->addWidget(m_orderingLabel, 1);
    status->addWidget(m_warningIcon);
    status->addWidget(m_warningLabel, 1);
    layout->addLayout(status);

    auto* buttons = new QDialogButtonBox(m_window);
    m_searchButton = buttons->addButton(ControlTitle::localized(QStringLiteral("AdvancedSearch_Search")),
                                        QDialogButtonBox::AcceptRole);
    m_searchButton->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setText(ControlTitle::localized(QStringLiteral("Cancel")));
    layout->addWidget(buttons);
    connect(m_searchButton, &QPushButton::clicked, this, &OVFoodSearchController::searchFoods);
    connect(buttons, &QDialogButtonBox::rejected, this, &OVFoodSearchController::hideAdvancedSearch);
    // Must follow the creation of the button and the labels: filling the rows ends in
    // predicateEditorChanged(), which uses them without a null check.
    clearSearchPanel();
    // The hint is widened to at least 560 and its height is kept: a hint of 480 by 300 becomes 560
    // by 300.
    m_window->resize(m_window->sizeHint().expandedTo(QSize(560, 0)));
}

QList<OVNutrientDescription*> OVFoodSearchController::offeredNutrients() const
{
    // From a list of three this gives the second and the third; a list of one or none gives an
    // empty list, which is why callers check before they take first().
    return m_sources.nutrientDescriptions().mid(1);
}

OVNutrientPredicateEditorRowTemplate* OVFoodSearchController::insertRow(int position,
                                                                        const OVNutrientSearch::Criterion& criterion)
{
    auto* row = new OVNutrientPredicateEditorRowTemplate(offeredNutrients(), m_window);
    // Filled before the signals are connected, so setting the criterion does not start a refresh
    // for a row that is not yet in m_rows.
    row->setCriterion(criterion);
    m_rows.insert(position, row);
    m_rowsLayout->insertWidget(position, row);
    connect(row, &OVNutrientPredicateEditorRowTemplate::changed, this, &OVFoodSearchController::predicateEditorChanged);
    connect(row, &OVNutrientPredicateEditorRowTemplate::removeRequested, this, [this, row] { removeRow(row); });
    connect(row, &OVNutrientPredicateEditorRowTemplate::addRequested, this, [this, row] {
        const QList<OVNutrientDescription*> nutrients = offeredNutrients();
        // The place is looked up at the time of the click, since rows may have come or gone since:
        // a request from index 1 puts the new row at index 2.
        insertRow(static_cast<int>(m_rows.indexOf(row)) + 1,
                  {.kind = OVNutrientSearch::Criterion::Kind::Nutrient,
                   .nutrientKey = nutrients.isEmpty() ? QString() : nutrients.first()->nutrientValuesKey()});
        predicateEditorChanged();
    });
    return row;
}

void OVFoodSearchController::removeRow(OVNutrientPredicateEditorRowTemplate* row)
{
    m_rows.removeAll(row);
    // The request comes from a signal of this very row, so it must live until control is back in
    // the event loop. Hiding it closes the gap in the sheet meanwhile.
    row->deleteLater();
    row->hide();
    predicateEditorChanged();
}

void OVFoodSearchController::predicateEditorChanged()
{
    // The last row stays: without a row there would be nothing to add one from.
    for (OVNutrientPredicateEditorRowTemplate* row : std::as_const(m_rows))
        row->removeButton()->setEnabled(m_rows.size() > 1);
    // The button asks only for a row; whether a nutrient is among the criteria decides just
    // between the ordering line and the warning.
    m_searchButton->setEnabled(!m_rows.isEmpty());
    const QString predicateText = predicate().predicateFormat();
    m_searchEnabled = OVNutrientSearch::searchEnabled(predicateText);
    m_orderingLabel->setText(
        OVNutrientSearch::getSelectedNutrientName(predicateText, m_sources.nutrientDescriptions()));
    handleWarningShowing();
}

void OVFoodSearchController::handleWarningShowing()
{
    m_orderingOnLabel->setVisible(m_searchEnabled);
    m_orderingLabel->setVisible(m_searchEnabled);
    m_warningIcon->setVisible(!m_searchEnabled);
    m_warningLabel->setVisible(!m_searchEnabled);
}
