#include "journal/OVNutrientSearchDescriptor.h"

#include <utility>

// Takes both strings as given; the operator is not checked.
OVNutrientSearchDescriptor::OVNutrientSearchDescriptor(QString key, QString op)
    : m_key(std::move(key))
    , m_operator(std::move(op))
{}
