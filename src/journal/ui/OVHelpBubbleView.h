#pragma once

#include <QWidget>

class QLabel;

// The content of the help bubble: how to find a food and add it to the journal, and the tip about the advanced
// search with a link that opens it. A click on it says the user has read it.
class OVHelpBubbleView : public QWidget
{
    Q_OBJECT

public:
    explicit OVHelpBubbleView(QWidget* parent = nullptr);

    // Without the simple-search text the bubble holds the tip alone and is as much lower.
    void setSimpleSearchTextVisible(bool visible);

    QLabel* simpleSearchLabel() const { return m_simpleSearchLabel; }
    QLabel* advancedSearchLabel() const { return m_advancedSearchLabel; }
    QLabel* advancedSearchLink() const { return m_advancedSearchLink; }

signals:
    void clicked();
    // The tip's link was followed.
    void advancedSearchRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_simpleSearchLabel;
    QLabel* m_advancedSearchLabel;
    QLabel* m_advancedSearchLink;
};
