/*
 * Builds model, coordinator and context in that order, because each later one is made from the one
 * before; the static in shared() delays this until the first request.
 */
#include "FuzzStore.h"

#include "FuzzFile.h"
#include "model/OVDataModel.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/StoreCoordinator.h"

#include <QDir>

#include <cstdlib>

FuzzStore& FuzzStore::shared()
{
    static FuzzStore store;
    return store;
}

FuzzStore::FuzzStore()
    : m_model(OVDataModel::createCurrentModel())
    , m_coordinator(std::make_unique<store::StoreCoordinator>(*m_model))
{
    // Without a store, no input could be tested.
    if (!m_coordinator->addStore(QDir(FuzzFile::folder()).filePath(QStringLiteral("Fuzz.orvelladata"))))
        std::abort();
    m_context = std::make_unique<store::ObjectContext>(*m_coordinator);
}
