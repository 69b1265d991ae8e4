#pragma once

#include "sync/ChangeHelper.h"

// Nothing follows a received new record.
class NewEntityChangeHelper : public ChangeHelper
{};
