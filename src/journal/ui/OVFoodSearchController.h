#pragma once

#include "journal/OVNutrientSearch.h"
#include "model/OVFood.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class OVNutrientDescription;
class OVNutrientPredicateEditorRowTemplate;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace store {
class ObjectContext;
}

// The nutrient search: a sheet on the main window whose criteria rows (the food's name contains a text, a food
// contains or does not contain a nutrient) are joined by AND. Its search hands the matching foods that the
// journal offers, most used first and then by the amount of the first nutrient asked for, to the window. The
// sheet shows which nutrient orders the results, or a warning when no nutrient is asked for.
class OVFoodSearchController : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        store::ObjectContext* context = nullptr;
        // Every nutrient in the inspector's order; the first is not offered.
        std::function<QList<OVNutrientDescription*>()> nutrientDescriptions;
        std::function<QWidget*()> window;
        std::function<QString()> searchString;
    };

    explicit OVFoodSearchController(Sources sources, QObject* parent = nullptr);
    ~OVFoodSearchController() override;

    // Opens the sheet; the first name row takes the search string.
    void showAdvancedSearch();
    void hideAdvancedSearch();
    // The search button: on success the sheet goes and the results are announced; a fetch error is presented and
    // the sheet stays.
    void searchFoods();
    // Back to the rows a new search starts with.
    void clearSearchPanel();

    // The rows as they stand and the predicate they make.
    QList<OVNutrientSearch::Criterion> criteria() const;
    void setCriteria(const QList<OVNutrientSearch::Criterion>& criteria);
    store::Predicate predicate() const;

    // True from the shown results until the text search or the journal takes over.
    bool advancedSearchMode() const { return m_advancedSearchMode; }
    void setAdvancedSearchMode(bool advancedSearchMode) { m_advancedSearchMode = advancedSearchMode; }
    bool searchEnabled() const { return m_searchEnabled; }
    QString selectedNutrientName() const { return m_selectedNutrientName; }

    // Null until the sheet first opened.
    QDialog* window() const { return m_window; }
    QPushButton* searchButton() const { return m_searchButton; }
    QLabel* orderingLabel() const { return m_orderingLabel; }
    QLabel* warningLabel() const { return m_warningLabel; }
    QList<OVNutrientPredicateEditorRowTemplate*> rows() const { return m_rows; }

signals:
    // The results, in order, with the key path that orders them and the ordering nutrient's name (empty without
    // a nutrient condition).
    void foodMatchesFound(const QList<OVFood*>& foods, const QString& sortKeyPath, const QString& nutrientName,
                          const QString& predicateText);

private:
    void loadWindow();
    QList<OVNutrientDescription*> offeredNutrients() const;
    OVNutrientPredicateEditorRowTemplate* insertRow(int position, const OVNutrientSearch::Criterion& criterion);
    void removeRow(OVNutrientPredicateEditorRowTemplate* row);
    void predicateEditorChanged();
    void handleWarningShowing();

    Sources m_sources;
    QPointer<QDialog> m_window;
    QVBoxLayout* m_rowsLayout = nullptr;
    QPushButton* m_searchButton = nullptr;
    QLabel* m_orderingOnLabel = nullptr;
    QLabel* m_orderingLabel = nullptr;
    QLabel* m_warningIcon = nullptr;
    QLabel* m_warningLabel = nullptr;
    QList<OVNutrientPredicateEditorRowTemplate*> m_rows;
    QString m_selectedNutrientName;
    bool m_searchEnabled = false;
    bool m_advancedSearchMode = false;
};
