#pragma once

#include "model/OVConsumedFood.h"
#include "platform/store/ObjectModel.h"

#include <QStringList>

#include <memory>

// A consumed food that notes, in order, the stored properties set through its change hooks.
class RecordingConsumedFood : public OVConsumedFood
{
public:
    void didChangeValueForKey(const QString& key) override;

    QStringList setProperties;
};

// The application's model, with consumed foods made as RecordingConsumedFood.
class JournalTestModel
{
public:
    static std::unique_ptr<store::ObjectModel> create();
};
