#pragma once

#include <QWidget>

class QLabel;

// A warning sign with its text, shown while what it warns of holds. It keeps its place while hidden, so that the
// form around it does not jump.
class OVWarningLabel : public QWidget
{
    Q_OBJECT

public:
    OVWarningLabel(const QString& text, QWidget* parent);

    QString text() const;
    void setText(const QString& text);

private:
    QLabel* m_text;
};
