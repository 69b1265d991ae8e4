#pragma once

#include "sync/ChangeHandler.h"

class OVUser;

// Applies a received new record: builds it in the main context from its form, with the records it refers to
// found by their ids. A record whose id the store already has is updated instead, so a change received twice
// leaves one record. Portions and consumed foods find their food in the store or among the foods of the
// current pull; without it (or, for a consumed food, without its meal or portion) nothing is built.
class NewEntityChangeHandler : public ChangeHandler
{
public:
    void handleChange(const Change& change) const override;
    bool canHandleChangeType(int type) const override;

    // Builds the record without looking for one of the same id first.
    static void insertRecord(const Change& change);

private:
    static void insertFromForm(const Change& change, const QString& entityName);
    static void insertPortion(const Change& change);
    static void insertConsumedFood(const Change& change);
    static void insertActivity(const Change& change);
    static void insertOrUpdateBodyData(const Change& change);
    static OVUser* userOf(const QVariantMap& form);
};
