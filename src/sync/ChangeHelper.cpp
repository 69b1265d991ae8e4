/*
 * Supplies the empty default for helpers that override nothing.
 */
#include "sync/ChangeHelper.h"

ChangeHelper::~ChangeHelper() = default;

void ChangeHelper::handleChange(const Change&) const
{}
