#pragma once

#include "platform/store/ObjectModel.h"

#include <memory>
#include <vector>

// The application's object model: every entity with its record class. Earlier versions stay declared so that a
// store written by an earlier version is recognised and brought up to date when it is opened.
class OVDataModel
{
public:
    static constexpr int currentVersion = 1;

    static std::unique_ptr<store::ObjectModel> createCurrentModel();
    // Every earlier version, oldest first.
    static std::vector<std::unique_ptr<store::ObjectModel>> createOlderModels();

private:
    static void addSettings(store::ObjectModel& model);
};
