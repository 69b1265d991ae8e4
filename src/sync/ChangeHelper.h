#pragma once

class Change;

// What follows the handling of a received change; by default nothing.
class ChangeHelper
{
public:
    virtual ~ChangeHelper();

    virtual void handleChange(const Change& change) const;
};
