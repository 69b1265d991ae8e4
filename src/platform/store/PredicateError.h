#pragma once

#include <QString>

#include <stdexcept>

namespace store {

// A predicate format that cannot be read, or arguments that do not fit it. The message names the problem and
// the character position in the format where it was found.
class PredicateError : public std::runtime_error
{
public:
    PredicateError(const QString& problem, qsizetype position, const QString& format);

    const QString& problem() const { return m_problem; }
    qsizetype position() const { return m_position; }

private:
    QString m_problem;
    qsizetype m_position;
};

} // namespace store
