#pragma once

#include "platform/store/ObjectHandle.h"

#include <QList>

#include <memory>
#include <vector>

class ChangeHandler;
class OVFood;

// The handlers of received changes (updated, new, deleted, asked in this order) and the foods built or updated
// during the current pull, so that a portion or a consumed food of the same pull finds a food that is not saved
// yet. Main thread only.
class ChangeHandlerFactory
{
public:
    static ChangeHandlerFactory& sharedChangeHandlerFactory();

    ChangeHandlerFactory();
    ~ChangeHandlerFactory();

    ChangeHandlerFactory(const ChangeHandlerFactory&) = delete;
    ChangeHandlerFactory& operator=(const ChangeHandlerFactory&) = delete;

    // The first handler that takes the change type; null for a type none takes.
    const ChangeHandler* getHandler(int type) const;

    // In the order they were handled; foods deleted since are left out.
    QList<OVFood*> changedFoods() const;
    void addChangedFood(OVFood* food);
    // Emptied by a pull before it applies its first change.
    void clearChangedFoods();
    // The first changed food whose code, as id text, is the code's; null when none is.
    OVFood* getFoodWithCode(qint64 foodCode) const;

private:
    std::vector<std::unique_ptr<ChangeHandler>> m_handlers;
    QList<store::ObjectHandle> m_changedFoods;
};
