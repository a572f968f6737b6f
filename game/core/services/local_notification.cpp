/*
 * Schedules and cancels phone notifications by name, using the key-value store to remember the
 * host's id between the two calls.
 */
#include "game/core/services/local_notification.h"

#include <climits>

#include "engine/host/notification_receiver.h"
#include "engine/runtime/random.h"
#include "engine/storage/key_value_store.h"

namespace Galdora {

LocalNotification* LocalNotification::getInstance() {
    static LocalNotification instance;
    return &instance;
}

void LocalNotification::setNotif(const std::string& title, const std::string& text,
                                 int64_t delaySeconds, const std::string& name) {
    if (!engine::NotificationReceiver::canSchedule()) {
        return;
    }
    // The new id replaces the one stored for name, so a later cancelNotif reaches the latest
    // notification of that name.
    engine::NotificationReceiver::schedule(title, text, makeNotifId(name), delaySeconds);
}

void LocalNotification::cancelNotif(const std::string& name) {
    // Returning here leaves the stored id in place, since getNotifId would remove it.
    if (!engine::NotificationReceiver::canCancel()) {
        return;
    }
    engine::NotificationReceiver::cancel(getNotifId(name));
}

int LocalNotification::makeNotifId(const std::string& name) {
    // Starts at 1 because 0 means that no id is stored.
    const int id = engine::Random::uniformInt(1, INT_MAX);
    engine::KeyValueStore::getInstance()->setIntegerForKey(name, id);
    return id;
}

int LocalNotification::getNotifId(const std::string& name) {
    auto* store = engine::KeyValueStore::getInstance();
    const int id = store->getIntegerForKey(name, 0);
    store->deleteValueForKey(name);
    return id;
}

}  // namespace Galdora
