/*
 * Holds the older models and the current one in a single list sorted by version, and matches store
 * files against it by their metadata.
 */
#include "model/OVModelVersions.h"

#include "model/OVDataModel.h"
#include "platform/store/StoreCoordinator.h"

#include <algorithm>

OVModelVersions::OVModelVersions()
    : m_models(OVDataModel::createOlderModels())
{
    m_models.push_back(OVDataModel::createCurrentModel());
    // Sorted as numbers, so 10, 2 and 9 become 2, 9 and 10. currentModel() takes the last element,
    // so the current model must carry the highest version.
    std::sort(m_models.begin(), m_models.end(),
              [](const auto& left, const auto& right) { return left->version() < right->version(); });
}

int OVModelVersions::currentApplicationDataVersion() const
{
    return currentModel().version();
}

const store::ObjectModel& OVModelVersions::currentModel() const
{
    return *m_models.back();
}

const store::ObjectModel* OVModelVersions::compatibleModel(const QString& path) const
{
    const std::optional<store::StoreMetadata> metadata = store::StoreCoordinator::metadataForStore(path);
    if (!metadata)
        return nullptr;
    for (const auto& model : m_models) {
        if (model->isCompatibleWithMetadata(*metadata))
            return model.get();
    }
    return nullptr;
}
