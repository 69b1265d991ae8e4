#pragma once

#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectModel.h"

#include <QStringList>

#include <memory>
#include <vector>

// A record that writes down which of its hooks ran, e.g. "will:name", "did:name", "awakeFromInsert",
// "undoInsert", and that can be told to refuse validation.
class RecordingRecord : public store::ManagedObject
{
public:
    QStringList events;
    bool refuseValidation = false;

    void willChangeValueForKey(const QString& key) override;
    void didChangeValueForKey(const QString& key) override;
    void awakeFromInsert() override;
    void awakeFromFetch() override;
    bool validateForInsert(Error* error) override;
    bool validateForUpdate(Error* error) override;
    void didUndoInsert() override;
    void didUndoDelete() override;
    void didRedoInsert() override;
    void didRedoDelete() override;

protected:
    // "displayName" is derived: the name in capitals.
    QVariant valueForUndefinedKey(const QString& key) const override;

private:
    bool validate(Error* error);
};

// A small model for the store's tests:
//   Parent  name (indexed), rank (Integer32, default 0), score (Double, mandatory, default 1.5), born (Date),
//           flag (Boolean), picture (Binary), scratch (transient String);
//           children -> Child (cascade), notes -> Note (nullify), tags -> Tag (deny), profile -> Profile (cascade)
//   Child   name, age (Integer16), weight (Float), parent -> Parent
//   Note    text, parent -> Parent, favorite -> Child (to-one without inverse)
//   Tag     label, owner -> Parent
//   Profile motto, parent -> Parent (one-to-one with Parent.profile)
// Version 2 is current. Version 1 had no score, no born, no Profile and no Note.
class TestModel
{
public:
    static constexpr int currentVersion = 2;

    static std::unique_ptr<store::ObjectModel> current();
    static std::unique_ptr<store::ObjectModel> version1();
    static std::vector<std::unique_ptr<store::ObjectModel>> olderModels();
};
