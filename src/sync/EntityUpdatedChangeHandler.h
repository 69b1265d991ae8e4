#pragma once

#include "sync/ChangeHandler.h"

// Applies a received update: the record's fields take the form's values (a record that is not found is built as
// a new one), then the update's follow-up sets what the fields alone cannot (EntityUpdatedChangeHelper).
class EntityUpdatedChangeHandler : public ChangeHandler
{
public:
    void handleChange(const Change& change) const override;
    bool canHandleChangeType(int type) const override;

    // The fields and the follow-up, for a record that is known to exist.
    static void updateRecord(store::ManagedObject* record, const Change& change);
};
