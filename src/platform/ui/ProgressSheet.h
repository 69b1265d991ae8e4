#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// A small modal dialog with a message and an indeterminate progress bar. The user cannot dismiss it: it ends
// when the work it stands for ends.
class ProgressSheet : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressSheet(QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);

    void reject() override;

private:
    QLabel* m_message;
};
