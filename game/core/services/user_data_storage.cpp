/*
 * Writes the stored launch, login, sound and tutorial settings and sets off the purge of the
 * player's session through ServiceHooks and UserSystem. The first-launch and logout paths both
 * store FirstLaunch as false, so firstTimeDefaults does its work once and returns early on later
 * starts.
 */
#include "game/core/services/user_data_storage.h"

#include <ctime>

#include "engine/runtime/random.h"
#include "engine/storage/key_value_store.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {
engine::KeyValueStore* userDataStorageStore() {
    return engine::KeyValueStore::getInstance();
}
}  // namespace

void UserDataStorage::firstTimeDefaults() {
    if (!userDataStorageStore()->getBoolForKey("FirstLaunch", true)) {
        return;
    }
    // The tutorial flag is written here rather than in resetDefaults, so a later call of
    // resetDefaults leaves the stored flag as it is.
    resetDefaults();
    userDataStorageStore()->setBoolForKey("TutorialEnabled", true);
}

void UserDataStorage::startupDefaults() {
    engine::Random::seedLrand48(static_cast<long>(std::time(nullptr)));
}

void UserDataStorage::resetDefaults() {
    userDataStorageStore()->setBoolForKey("HasFailedLogin", true);
    userDataStorageStore()->setIntegerForKey("SoundPercentage", 100);
    userDataStorageStore()->setIntegerForKey("MusicPercentage", 100);
    userDataStorageStore()->setBoolForKey("FirstLaunch", false);
    ServiceHooks::get().purgeShop();
    UserSystem::getInstance()->resetUserSystem();
}

// Unlike resetDefaults, this leaves both volume percentages untouched.
void UserDataStorage::onLogout() {
    userDataStorageStore()->setBoolForKey("HasFailedLogin", true);
    userDataStorageStore()->setBoolForKey("FirstLaunch", false);
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.purgeShop();
    UserSystem::getInstance()->resetUserSystem();
    hooks.purgeTopBar();
    hooks.purgeTutorialPanel();
    hooks.purgeRoosters();
}

}  // namespace Galdora
