/*
 * Holds the state behind the in-game badges: flags, unread counts, marked map buildings and a list
 * of server messages. Flags and messages are filled from JSON replies, while setters change single
 * entries. Everything lives in one shared object until purge empties it. Index checks on the flags
 * and counts make a bad index read as off or 0 and turn a write to it into no change.
 */
#include "game/core/services/notification_system.h"

#include <algorithm>
#include <numeric>

namespace Galdora {

namespace {

template <size_t N>
int countAt(const std::array<int, N>& counts, int index) {
    // The sign is tested before the cast, so a negative index cannot turn into a large one.
    return index >= 0 && static_cast<size_t>(index) < N ? counts[static_cast<size_t>(index)] : 0;
}

template <size_t N>
void setCountAt(std::array<int, N>& counts, int index, int count) {
    if (index >= 0 && static_cast<size_t>(index) < N) {
        counts[static_cast<size_t>(index)] = count;
    }
}

// The member when it is an array; null otherwise.
const rapidjson::Value* notificationSystemArrayMember(const rapidjson::Value& object,
                                                      const char* key) {
    // FindMember may only be called on a JSON object, so any other value is turned away first.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

}  // namespace

NotificationSystem* NotificationSystem::getInstance() {
    static NotificationSystem instance;
    return &instance;
}

void NotificationSystem::initUINotifications(const rapidjson::Value& loginData) {
    const rapidjson::Value* flags = notificationSystemArrayMember(loginData, "notifications");
    if (!flags) {
        return;
    }
    _uiNotifications.clear();
    for (const auto& element : flags->GetArray()) {
        // Every element takes a slot, whatever its type, so positions keep matching the badge
        // kinds: [true, 1, false] gives on, off, off.
        _uiNotifications.push_back(element.IsTrue());
    }
}

bool NotificationSystem::getUINotification(int type) const {
    return type >= 0 && static_cast<size_t>(type) < _uiNotifications.size() &&
           _uiNotifications[static_cast<size_t>(type)];
}

void NotificationSystem::setUINotification(int type, bool on) {
    // The list does not grow here, so before the first login reply and after purge a set has no
    // effect.
    if (type >= 0 && static_cast<size_t>(type) < _uiNotifications.size()) {
        _uiNotifications[static_cast<size_t>(type)] = on;
    }
}

void NotificationSystem::setMapBuildingNotification(int buildingId, bool show) {
    const auto it = std::find(_mapBuildings.begin(), _mapBuildings.end(), buildingId);
    // Each building is held at most once, so a single erase hides it however often it was shown.
    if (show && it == _mapBuildings.end()) {
        _mapBuildings.push_back(buildingId);
    } else if (!show && it != _mapBuildings.end()) {
        _mapBuildings.erase(it);
    }
}

bool NotificationSystem::isMapBuildingNotification(int buildingId) const {
    return std::find(_mapBuildings.begin(), _mapBuildings.end(), buildingId) != _mapBuildings.end();
}

void NotificationSystem::initServerMessages(const rapidjson::Value& baseInfoData) {
    const rapidjson::Value* messages =
        notificationSystemArrayMember(baseInfoData, "customMessages");
    if (!messages) {
        return;
    }
    for (const auto& element : messages->GetArray()) {
        // Nothing is compared with the messages already held: passing the same data twice lists
        // its messages twice.
        _serverMessages.emplace_back(element);
    }
}

void NotificationSystem::addServerMessage(const ServerMessage& message) {
    _serverMessages.push_back(message);
}

int NotificationSystem::getGeneralNotificationCount(int index) const {
    return countAt(_generalCounts, index);
}

void NotificationSystem::setGeneralNotificationCount(int index, int count) {
    setCountAt(_generalCounts, index, count);
}

int NotificationSystem::getClanNotificationCount(int index) const {
    return countAt(_clanCounts, index);
}

void NotificationSystem::setClanNotificationCount(int index, int count) {
    setCountAt(_clanCounts, index, count);
}

int NotificationSystem::getTotalClanNotificationsCount() const {
    return std::accumulate(_clanCounts.begin(), _clanCounts.end(), 0);
}

void NotificationSystem::purge() {
    _generalCounts.fill(0);
    _clanCounts.fill(0);
    _serverMessages.clear();
    _mapBuildings.clear();
    // An empty list differs from flags that are all off: setUINotification is ignored until
    // initUINotifications fills it again.
    _uiNotifications.clear();
}

}  // namespace Galdora
