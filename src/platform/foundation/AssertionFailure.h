#pragma once

#include <QString>

#include <stdexcept>

// A broken programming assumption. OV_ASSERT writes "Assertion failure in <file>:<line>: <message>" to the log
// and throws it, which stops the operation.
class AssertionFailure : public std::logic_error
{
public:
    using std::logic_error::logic_error;

    [[noreturn]] static void raise(const char* file, int line, const QString& message);
};

#define OV_ASSERT(condition, message)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            AssertionFailure::raise(__FILE__, __LINE__, (message));                                                    \
    } while (false)
