#pragma once

#include <memory>

class ChangeHelper;

// Gives the follow-up of a change type. Main thread only.
class ChangeHelperFactory
{
public:
    static ChangeHelperFactory& sharedChangeHelperFactory();

    // A new follow-up for type 1 (updated), 0 (new) or 2 (deleted); null for any other type.
    std::unique_ptr<ChangeHelper> getHelper(int type) const;
};
