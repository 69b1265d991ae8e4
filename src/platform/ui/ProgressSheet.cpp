/*
 * Stacks a message over a busy bar in a dialog that ignores reject, which Escape and QDialog's
 * close handling both go through, so code has to end it with accept, done or hide.
 */
#include "platform/ui/ProgressSheet.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressSheet::ProgressSheet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_message(new QLabel(this))
{
    auto* bar = new QProgressBar(this);
    // An empty range, 0 to 0, makes QProgressBar show activity instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(bar);
    setMinimumWidth(320);
}

QString ProgressSheet::message() const
{
    return m_message->text();
}

void ProgressSheet::setMessage(const QString& message)
{
    m_message->setText(message);
}

void ProgressSheet::reject()
{
    // Escape would close the sheet while the work goes on.
}
