#pragma once

#include <QString>

class QObject;

// Shows the progress sheet of the installed presenter for its lifetime, so the sheet goes away on every path out
// of the work, exceptions included.
class ProgressScope
{
public:
    explicit ProgressScope(const QString& message, QObject* window = nullptr);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};
