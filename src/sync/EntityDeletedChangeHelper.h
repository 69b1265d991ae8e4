#pragma once

#include "sync/ChangeHelper.h"

// Nothing follows a received deletion.
class EntityDeletedChangeHelper : public ChangeHelper
{};
