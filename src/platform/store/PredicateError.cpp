/*
 * Builds the exception for an unreadable predicate format, joining problem, position and format
 * into the message and keeping the first two for separate access.
 */
#include "platform/store/PredicateError.h"

namespace store {

namespace {

QString describe(const QString& problem, qsizetype position, const QString& format)
{
    return QStringLiteral("%1 at position %2 in predicate format \"%3\"").arg(problem).arg(position).arg(format);
}

} // namespace

PredicateError::PredicateError(const QString& problem, qsizetype position, const QString& format)
    : std::runtime_error(describe(problem, position, format).toStdString())
    , m_problem(problem)
    , m_position(position)
{}

} // namespace store
