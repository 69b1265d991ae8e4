/*
 * Keeps track of which user is current, tells listeners when that user or the energy goal changes,
 * and gives access to one installed manager. Construction picks the user from the remembered id
 * and then subscribes to goal changes. Switching users changes only the state in memory; the id
 * reaches the user defaults when saveCurrentUser() is called. The static functions at the end work
 * on a given context and need no manager.
 */
#include "model/OVUserManager.h"

#include "model/EntityIdUtil.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

#include <memory>

namespace {

constexpr qint64 firstUserId = 1;

// Does not own the manager. Whoever passes one to install() keeps it alive; the destructor clears
// this pointer.
OVUserManager* installedManager = nullptr;

OVUser* userWithLowestId(store::ObjectContext* context)
{
    store::FetchRequest request(OVUser::entityName);
    request.sortDescriptors = {store::SortDescriptor{QStringLiteral("id"), true}};
    request.fetchLimit = 1;
    const auto users = context->execute(request);
    return users && !users->isEmpty() ? static_cast<OVUser*>(users->first()) : nullptr;
}

} // namespace

OVUserManager::OVUserManager(store::ObjectContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    // Nothing can be connected to the new object yet, so the signals emitted during this call
    // reach no one.
    setupCurrentUser();
    NotificationCenter::defaultCenter().addObserver(
        OVNutrientUserGoals::energyGoalChangedNotification, this, [this](const Notification& notification) {
            // The variant has to hold the base pointer type; anything else comes out as null and
            // is turned away by the check below.
            const auto* goal = static_cast<const OVNutrientUserGoals*>(
                notification.userInfo.value(QStringLiteral("goal")).value<store::ManagedObject*>());
            // A goal of another context (a worker's) is none of the main window's business until it is merged.
            if (goal && goal->context() == m_context && goal->user() == currentUser())
                emit currentUserEnergyGoalChanged();
        });
}

OVUserManager::~OVUserManager()
{
    // A manager that install() has replaced may be destroyed while another is in use, and must not
    // clear that one.
    if (installedManager == this)
        installedManager = nullptr;
}

OVUserManager& OVUserManager::sharedUserManager()
{
    // Owns the default manager. If install(nullptr) was called, the next call here makes a new
    // one, and the assignment destroys the one made before.
    static std::unique_ptr<OVUserManager> made;
    if (!installedManager) {
        made = std::make_unique<OVUserManager>(OVStoreStack::shared().managedObjectContext());
        installedManager = made.get();
    }
    return *installedManager;
}

OVUserManager* OVUserManager::install(OVUserManager* manager)
{
    OVUserManager* previous = installedManager;
    installedManager = manager;
    return previous;
}

void OVUserManager::setupCurrentUser()
{
    // Example: with 7 remembered and only users 3 and 5 in the store, the lookups of 7 and 1 find
    // nothing and user 3 is chosen.
    const qint64 rememberedId = UserDefaults::standardUserDefaults().integerForKey(currentUserIdKey);
    OVUser* user = OVUser::findUserWithId(rememberedId, m_context);
    if (!user)
        user = OVUser::findUserWithId(firstUserId, m_context);
    if (!user)
        user = userWithLowestId(m_context);
    setCurrentUser(user);
}

OVUser* OVUserManager::currentUser() const
{
    return static_cast<OVUser*>(m_currentUser.get());
}

float OVUserManager::currentEnergyGoalValue() const
{
    const OVUser* user = currentUser();
    const OVNutrientUserGoals* goal = user ? user->energyGoal() : nullptr;
    return goal ? static_cast<float>(goal->goalValue()) : 0;
}

void OVUserManager::setCurrentUser(OVUser* user)
{
    if (user == currentUser())
        return;
    // The handle is set before the signals go out, so a slot that calls currentUser() gets the new
    // user.
    m_currentUser = store::ObjectHandle(user);
    emit currentUserChanged();
    emit currentUserEnergyGoalChanged();
}

void OVUserManager::saveCurrentUser() const
{
    if (OVUser* user = currentUser())
        UserDefaults::standardUserDefaults().setValue(currentUserIdKey, user->userId());
}

// A failed count gives 0, the same as a store without users.
int OVUserManager::numberOfUsersInContext(store::ObjectContext* context)
{
    return context->count(store::FetchRequest(OVUser::entityName)).value_or(0);
}

// The id mark has to be written before the insert, which draws the new id from it: a mark of 0
// leads to user 1, the id setupCurrentUser() falls back to. A mark that is already there, say 4,
// is left alone.
OVUser* OVUserManager::insertAdministrator(store::ObjectContext* context)
{
    // Without a mark the first id handed out would be 0.
    if (EntityIdUtil::getInt(EntityIdUtil::userIdKey, context) < 0)
        OVSettings::putInt(EntityIdUtil::userIdKey, firstUserId - 1, context);
    OVUser* user = OVUser::insertNewUserIntoMOC(context);
    user->setPrimitiveValue(QStringLiteral("isAdmin"), true);
    user->setPrimitiveValue(QStringLiteral("password"), QStringLiteral(""));
    return user;
}
