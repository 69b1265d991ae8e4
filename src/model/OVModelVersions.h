#pragma once

#include "platform/store/ObjectModel.h"

#include <QString>

#include <memory>
#include <vector>

// Every version of the application's object model, so that the version a store file was written by can be found.
// Versions are numbers and compare as numbers: version 10 is newer than version 2.
class OVModelVersions
{
public:
    OVModelVersions();

    int currentApplicationDataVersion() const;
    const store::ObjectModel& currentModel() const;
    // The model version the store file at path was written by; null when there is no such file, it is no store, or
    // no known version wrote it.
    const store::ObjectModel* compatibleModel(const QString& path) const;

private:
    std::vector<std::unique_ptr<store::ObjectModel>> m_models;
};
