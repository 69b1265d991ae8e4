/*
 * Builds two versions of a small object model and implements the record class that their entities
 * share. Both versions go through the same helpers for Parent, Child and Tag, so what they have in
 * common is written once, and a flag adds the parts of Parent that belong to version 2. The
 * records append to one event list as their hooks run, which lets a test check the order of the
 * calls as well as their presence.
 */
#include "TestModel.h"

#include "platform/store/StoreError.h"

using store::AttributeType;
using store::DeleteRule;
using store::ObjectModel;

namespace {

// Serves as the factory of each entity here, so a test may cast a record of this model to
// RecordingRecord.
std::unique_ptr<store::ManagedObject> makeRecord()
{
    return std::make_unique<RecordingRecord>();
}

// Pass true only for a model that also gets Note and Profile, because the extra relationships name
// them as destinations.
void addParent(ObjectModel& model, bool withVersion2)
{
    store::EntityDescription& parent = model.addEntity(QStringLiteral("Parent"), makeRecord);
    parent.addAttribute({.name = "name", .type = AttributeType::String, .indexed = true})
        .addAttribute({.name = "rank", .type = AttributeType::Integer32, .defaultValue = 0});
    if (withVersion2) {
        parent.addAttribute({.name = "score", .type = AttributeType::Double, .optional = false, .defaultValue = 1.5})
            .addAttribute({.name = "born", .type = AttributeType::Date});
    }
    // Added after the version 2 block, so score and born come between rank and flag in version 2,
    // while version 1 goes straight from rank to flag.
    parent.addAttribute({.name = "flag", .type = AttributeType::Boolean, .defaultValue = false})
        .addAttribute({.name = "picture", .type = AttributeType::Binary})
        .addAttribute({.name = "scratch", .type = AttributeType::String, .transient = true})
        .addRelationship({.name = "children",
                          .destinationEntityName = "Child",
                          .toMany = true,
                          .inverseName = "parent",
                          .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = "tags",
                          .destinationEntityName = "Tag",
                          .toMany = true,
                          .inverseName = "owner",
                          .deleteRule = DeleteRule::Deny});
    // With children and tags above, version 2 covers cascade, deny and nullify, and profile adds a
    // cascade over a to-one relationship. Version 1 has no nullify case.
    if (withVersion2) {
        parent
            .addRelationship({.name = "notes",
                              .destinationEntityName = "Note",
                              .toMany = true,
                              .inverseName = "parent",
                              .deleteRule = DeleteRule::Nullify})
            .addRelationship({.name = "profile",
                              .destinationEntityName = "Profile",
                              .inverseName = "parent",
                              .deleteRule = DeleteRule::Cascade});
    }
}

// Takes no version flag, since Child is the same in both models.
void addChild(ObjectModel& model)
{
    model.addEntity(QStringLiteral("Child"), makeRecord)
        .addAttribute({.name = "name", .type = AttributeType::String})
        .addAttribute({.name = "age", .type = AttributeType::Integer16})
        .addAttribute({.name = "weight", .type = AttributeType::Float})
        .addRelationship({.name = "parent", .destinationEntityName = "Parent", .inverseName = "children"});
}

void addTag(ObjectModel& model)
{
    model.addEntity(QStringLiteral("Tag"), makeRecord)
        .addAttribute({.name = "label", .type = AttributeType::String})
        .addRelationship({.name = "owner", .destinationEntityName = "Parent", .inverseName = "tags"});
}

} // namespace

// Like the other recording hooks, this one does not call the base class; it only appends.
void RecordingRecord::willChangeValueForKey(const QString& key)
{
    events.append(QStringLiteral("will:") + key);
}

void RecordingRecord::didChangeValueForKey(const QString& key)
{
    events.append(QStringLiteral("did:") + key);
}

void RecordingRecord::awakeFromInsert()
{
    events.append(QStringLiteral("awakeFromInsert"));
}

void RecordingRecord::awakeFromFetch()
{
    events.append(QStringLiteral("awakeFromFetch"));
}

// Shared by the insert and update checks. The error is written only on refusal, so callers must
// pass a valid pointer whenever refuseValidation is set.
bool RecordingRecord::validate(Error* error)
{
    if (!refuseValidation)
        return true;
    *error = store::StoreError::make(store::StoreError::ValidationFailed, QStringLiteral("refused by the test"));
    return false;
}

bool RecordingRecord::validateForInsert(Error* error)
{
    return validate(error);
}

bool RecordingRecord::validateForUpdate(Error* error)
{
    return validate(error);
}

void RecordingRecord::didUndoInsert()
{
    events.append(QStringLiteral("undoInsert"));
}

void RecordingRecord::didUndoDelete()
{
    events.append(QStringLiteral("undoDelete"));
}

void RecordingRecord::didRedoInsert()
{
    events.append(QStringLiteral("redoInsert"));
}

void RecordingRecord::didRedoDelete()
{
    events.append(QStringLiteral("redoDelete"));
}

// Computed from the stored name at each read, so it follows later changes: a name of "ada" reads
// as "ADA". Other keys go on to the base class.
QVariant RecordingRecord::valueForUndefinedKey(const QString& key) const
{
    if (key == QLatin1String("displayName"))
        return stringValue(QStringLiteral("name")).toUpper();
    return ManagedObject::valueForUndefinedKey(key);
}

std::unique_ptr<ObjectModel> TestModel::current()
{
    auto model = std::make_unique<ObjectModel>(currentVersion);
    addParent(*model, true);
    addChild(*model);
    // Inverses are named on both sides, so parent here has to match the notes relationship that
    // addParent adds for version 2.
    model->addEntity(QStringLiteral("Note"), makeRecord)
        .addAttribute({.name = "text", .type = AttributeType::String})
        .addRelationship({.name = "parent", .destinationEntityName = "Parent", .inverseName = "notes"})
        .addRelationship({.name = "favorite", .destinationEntityName = "Child"});
    addTag(*model);
    model->addEntity(QStringLiteral("Profile"), makeRecord)
        .addAttribute({.name = "motto", .type = AttributeType::String})
        .addRelationship({.name = "parent", .destinationEntityName = "Parent", .inverseName = "profile"});
    return model;
}

std::unique_ptr<ObjectModel> TestModel::version1()
{
    auto model = std::make_unique<ObjectModel>(1);
    // False leaves out the relationships to Note and Profile, two entities this version does not
    // add.
    addParent(*model, false);
    addChild(*model);
    addTag(*model);
    return model;
}

std::vector<std::unique_ptr<ObjectModel>> TestModel::olderModels()
{
    // Filled with push_back because a braced list would have to copy the unique_ptr, which cannot
    // be copied.
    std::vector<std::unique_ptr<ObjectModel>> models;
    models.push_back(version1());
    return models;
}
